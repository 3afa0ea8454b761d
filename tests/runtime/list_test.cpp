/*
 * Tests the singly linked list and queue helpers, and the allocator that counts blocks in MemUsed.
 * Records are built with nuevo through emalloc, and valores walks from a head pointer to compare
 * the order of the nodes. The death tests check that a failed allocation and GERROR both end with
 * status 1 and print their message to standard output.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include "runtime/list.h"
#include "runtime/memoria.h"

namespace {

struct Rec {
    Rec *next;
    char nombre[30];
    int valor;
};

// Only next and valor are set; nombre is left as allocated.
Rec *nuevo(int v) {
    Rec *r = static_cast<Rec *>(emalloc(sizeof(Rec)));
    r->next = nullptr;
    r->valor = v;
    return r;
}

std::vector<int> valores(Rec *head) {
    std::vector<int> v;
    for (Rec *r = head; r; r = r->next) v.push_back(r->valor);
    return v;
}

} // namespace

// list_insert links each node at the front, so the order comes out reversed; each list_delete also
// frees its node, which brings MemUsed back to antes.
TEST(List, InsertsAtFrontAndDeletesAnyNode) {
    int32_t antes = MemUsed;
    Rec *head = nullptr;
    Rec *n[4];
    for (int i = 0; i < 4; i++) list_insert(&head, n[i] = nuevo(i));
    EXPECT_EQ(valores(head), (std::vector<int>{3, 2, 1, 0}));
    EXPECT_EQ(MemUsed, antes + 4);

    list_delete(&head, n[1]); // middle
    EXPECT_EQ(valores(head), (std::vector<int>{3, 2, 0}));
    list_delete(&head, n[3]); // first
    EXPECT_EQ(valores(head), (std::vector<int>{2, 0}));
    list_delete(&head, n[0]); // last
    EXPECT_EQ(valores(head), (std::vector<int>{2}));
    list_delete(&head, n[2]); // only
    EXPECT_EQ(head, nullptr);
    EXPECT_EQ(MemUsed, antes);
}

TEST(Queue, KeepsHeadAndTailRight) {
    Rec *head = nullptr, *tail = nullptr;
    Rec *a = nuevo(1), *b = nuevo(2), *c = nuevo(3);
    queue_insert(&head, &tail, a);
    EXPECT_EQ(head, a);
    EXPECT_EQ(tail, a);
    queue_insert(&head, &tail, b);
    queue_insert(&head, &tail, c);
    EXPECT_EQ(valores(head), (std::vector<int>{1, 2, 3}));

    // Removing the tail moves tail back to b and clears b->next.
    queue_delete(&head, &tail, c); // last: tail moves back
    EXPECT_EQ(tail, b);
    EXPECT_EQ(b->next, nullptr);
    // queue_uninsert unlinks without freeing, so a is still readable and is freed by hand.
    queue_uninsert(&head, &tail, a); // first: head only, node kept
    EXPECT_EQ(head, b);
    EXPECT_EQ(tail, b);
    EXPECT_EQ(a->valor, 1);
    efree(a);
    queue_delete(&head, &tail, b); // only node
    EXPECT_EQ(head, nullptr);
    EXPECT_EQ(tail, nullptr);
}

// Each block counts as one whatever its size, including 0 and 100000 bytes.
TEST(Memory, CountsBlocksNotBytes) {
    int32_t antes = MemUsed;
    void *a = emalloc(1), *b = emalloc(100000), *c = emalloc(0);
    EXPECT_EQ(MemUsed, antes + 3);
    efree(a);
    efree(b);
    efree(c);
    EXPECT_EQ(MemUsed, antes);
}

TEST(MemoryDeathTest, FailedAllocationEndsWithMessageAndStatusOne) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The message goes to standard output, without a newline: send it where the
    // death test looks.
    EXPECT_EXIT(
        {
            dup2(2, 1);
            emalloc(-1000);
        },
        testing::ExitedWithCode(1), "Error en memoria al dar -1000 bytes\\.$");
    // GERROR ends the same way as the failed allocation, with its own text and status 1.
    EXPECT_EXIT(
        {
            dup2(2, 1);
            GERROR("Fallo al abrir FilePak.");
        },
        testing::ExitedWithCode(1), "Fallo al abrir FilePak\\.$");
}
