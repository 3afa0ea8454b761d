#include "runtime/list.h"

#include "runtime/memoria.h"

// Heads and tails are passed by address as `T **` of any record type whose first
// field is the link; they are all layout-compatible with `Node *`.
static Node **as_head(void *p) {
    return static_cast<Node **>(p);
}

void list_insert(void *head, void *node) {
    Node *n = static_cast<Node *>(node);
    n->next = *as_head(head);
    *as_head(head) = n;
}

// Finds the predecessor by comparing links only; returns it (null when the node
// is the first) after unlinking the node.
static Node *unlink(Node **head, Node *node) {
    Node *prev = nullptr;
    for (Node *p = *head; p; p = p->next) {
        if (p->next == node) {
            prev = p;
            break;
        }
    }
    if (prev)
        prev->next = node->next;
    else
        *head = node->next;
    return prev;
}

void list_delete(void *head, void *node) {
    unlink(as_head(head), static_cast<Node *>(node));
    efree(node);
}

void queue_insert(void *head, void *tail, void *node) {
    Node *n = static_cast<Node *>(node);
    Node **t = as_head(tail);
    if (*t)
        (*t)->next = n;
    else
        *as_head(head) = n;
    n->next = nullptr;
    *t = n;
}

void queue_uninsert(void *head, void *tail, void *node) {
    Node *n = static_cast<Node *>(node);
    Node *prev = unlink(as_head(head), n);
    if (n->next == nullptr) *as_head(tail) = prev;
}

void queue_delete(void *head, void *tail, void *node) {
    queue_uninsert(head, tail, node);
    efree(node);
}
