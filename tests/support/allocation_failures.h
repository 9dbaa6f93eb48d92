/* Linked into a host program, makes the C++ allocations of the process (every form of operator new, the engine's
 * and its libraries') run out at a chosen point, and counts the blocks they hold. The blocks come from malloc, so
 * the sanitizers still watch every one. Usable from C. */
#ifndef RP_TEST_ALLOCATION_FAILURES_H
#define RP_TEST_ALLOCATION_FAILURES_H

#ifdef __cplusplus
extern "C" {
#endif

/* The next `granted` allocations succeed and every one after them fails (operator new throws std::bad_alloc), as
 * when the process reaches its memory limit; a negative `granted` grants every allocation again. */
void FailAllocationsAfter(long granted);
/* How many blocks operator new has handed out and not yet had back. */
long LiveAllocations(void);

#ifdef __cplusplus
}
#endif

#endif
