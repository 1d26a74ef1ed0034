/*
 * Keeps one process-wide atomic count, raised by each newly constructed token and lowered once, by
 * Release or the destructor; a moved-from token lowers nothing.
 */
#include "platform/net/PendingOperations.h"

#include <atomic>

namespace Platform::PendingOperations {

namespace {
std::atomic<int> pending{0};
} // namespace

int Count() { return pending.load(std::memory_order_acquire); }

Token::Token() { pending.fetch_add(1, std::memory_order_acq_rel); }

Token::~Token() { Release(); }

void Token::Release()
{
    if (live)
        pending.fetch_sub(1, std::memory_order_acq_rel);
    live = false;
}

} // namespace Platform::PendingOperations
