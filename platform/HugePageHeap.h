#pragma once

#include <cstddef>

// The start fills the heap with some 25 MB of small objects: a result item
// for every keyword and variant, with its texts. Each fresh 4 KiB page of it
// costs the program a page fault, and on a virtual machine these faults took
// about a third of the start. Where the system gives transparent huge pages
// to memory that asks for them, the heap asks, and one fault brings 2 MiB.
// Where it does not (another system, huge pages turned off), nothing changes.
//
// The price: the main heap keeps up to heapStepBytes of freed memory at its
// top rather than giving it back at once (glibc's own bounds go as far), and
// a 2 MiB page is resident as a whole once touched.
//
// Plain functions without Qt: the compiled baseline of the start-up timing
// prepares its heap the same way.
class HugePageHeap
{
public:
    // How far the main heap grows at a time from adviseProcessHeap() on: the
    // whole start fits into one step, and one step is one piece of advice.
    static constexpr std::size_t heapStepBytes = std::size_t(64) << 20;

    // Call first thing in main(), before other threads start: the main heap
    // takes one step of heapStepBytes, which is then advised. Returns
    // whether advice was given.
    static bool adviseProcessHeap();

    // The heap of the calling thread's own allocation arena, for a thread
    // that fills much memory (a reader of the start). After
    // adviseProcessHeap(), such a heap is mapped whole when it is made, so
    // the advice covers all of it. Nothing for a thread that allocates from
    // the main heap. Returns whether advice was given.
    static bool adviseThreadHeap();

    // The heap grows by glibc's usual steps again: call once the start's
    // load is done. Arenas made later (the checks' threads) then reserve
    // their memory as they need it rather than heapStepBytes at once, and
    // freed memory at the heap's top goes back to the system as before.
    static void endOfStart();
};
