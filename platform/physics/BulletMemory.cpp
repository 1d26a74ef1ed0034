// Bullet's allocations come from free lists of fixed-size blocks carved up front, so a running
// world (new contact pairs, solver pools, manifold arrays) reuses memory instead of asking the
// heap. What the lists cannot serve, and every refill, goes through operator new.
#include <cstddef>
#include <mutex>
#include <new>

#include <LinearMath/btAlignedAllocator.h>

namespace Platform {

namespace {

constexpr std::size_t HeaderBytes = 16; // keeps the 16-byte alignment of what operator new gives
constexpr std::size_t BlockBytes[] = {32, 64, 128, 256, 512, 1024, 2048, 4096};
constexpr int ClassCount = static_cast<int>(sizeof(BlockBytes) / sizeof(BlockBytes[0]));
constexpr std::size_t Large = ~std::size_t(0);
constexpr std::size_t RefillBytes = 64 * 1024;
// Carved before the first world, per class: what a busy course keeps in use (collision objects
// and shapes in 128 and 512, a few dozen blocks elsewhere) with room to spare. Loading a course
// may refill a class; a running world then finds its blocks free.
constexpr std::size_t UpFrontBytes[] = {4 * 1024, 8 * 1024, 96 * 1024, 8 * 1024, 96 * 1024, 32 * 1024, 32 * 1024, 64 * 1024};
static_assert(sizeof(UpFrontBytes) / sizeof(UpFrontBytes[0]) == ClassCount);

struct FreeBlock {
    FreeBlock* next;
};

struct Pool {
    std::mutex mutex;
    FreeBlock* free[ClassCount] = {};

    void Carve(int c, std::size_t bytes)
    {
        const std::size_t size = BlockBytes[c], count = bytes / size;
        char* chunk = static_cast<char*>(::operator new(size * count));
        for (std::size_t i = 0; i < count; ++i) {
            auto* block = reinterpret_cast<FreeBlock*>(chunk + i * size);
            block->next = free[c];
            free[c] = block;
        }
    }
};

// Never destroyed: Bullet objects of static lifetime may free into it at exit.
Pool& ThePool()
{
    static Pool* pool = [] {
        auto* p = new Pool;
        for (int c = 0; c < ClassCount; ++c)
            p->Carve(c, UpFrontBytes[c]);
        return p;
    }();
    return *pool;
}

void* Allocate(std::size_t size)
{
    const std::size_t total = size + HeaderBytes;
    int c = 0;
    while (c < ClassCount && BlockBytes[c] < total)
        ++c;
    char* block;
    if (c == ClassCount) {
        block = static_cast<char*>(::operator new(total));
        *reinterpret_cast<std::size_t*>(block) = Large;
    } else {
        Pool& pool = ThePool();
        std::lock_guard guard(pool.mutex);
        if (!pool.free[c])
            pool.Carve(c, RefillBytes);
        FreeBlock* b = pool.free[c];
        pool.free[c] = b->next;
        block = reinterpret_cast<char*>(b);
        *reinterpret_cast<std::size_t*>(block) = static_cast<std::size_t>(c);
    }
    return block + HeaderBytes;
}

void Release(void* p)
{
    if (!p)
        return;
    char* block = static_cast<char*>(p) - HeaderBytes;
    const std::size_t c = *reinterpret_cast<std::size_t*>(block);
    if (c == Large) {
        ::operator delete(block);
        return;
    }
    Pool& pool = ThePool();
    std::lock_guard guard(pool.mutex);
    auto* b = reinterpret_cast<FreeBlock*>(block);
    b->next = pool.free[c];
    pool.free[c] = b;
}

// Before main: every block Bullet frees was then allocated here.
const bool installed = [] {
    ThePool();
    btAlignedAllocSetCustom(&Allocate, &Release);
    return true;
}();

} // namespace

bool BulletMemoryPooled() { return installed; }

} // namespace Platform
