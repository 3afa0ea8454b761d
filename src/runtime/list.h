// Intrusive singly linked lists and queues. Every node begins with its `next`
// link; the code touches nothing else, so one set of operations serves every record.
#pragma once

struct Node {
    Node *next;
};

void list_insert(void *head, void *node);
void list_delete(void *head, void *node);
void queue_insert(void *head, void *tail, void *node);
void queue_delete(void *head, void *tail, void *node);
void queue_uninsert(void *head, void *tail, void *node);
