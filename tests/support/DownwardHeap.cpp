// An allocator loaded with LD_PRELOAD that lays the heap out unlike the C library's: blocks are cut
// from the top of one large reservation downwards (later blocks at lower addresses), and a freed
// block is handed out again last-in first-out within its size class. Anything that orders, hashes or
// keys by address then sees another order than under the system allocator, so two runs, one with it
// and one without, differ from the first decision that depends on where objects live.
//
// Only for tests: no block is ever returned to the system, and one lock guards everything.
#include <sys/mman.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

// Address space only (MAP_NORESERVE); where the system will not give that much, less.
constexpr std::size_t kLargestReservation = std::size_t{16} << 30;
constexpr std::size_t kSmallestReservation = std::size_t{256} << 20;
constexpr std::size_t kGrain = 16;
constexpr int kClasses = 64 + 4 * 24; // up to 16 GiB

// Sits just below every block handed out.
struct Header {
    std::uint32_t sizeClass;
    std::uint32_t offset; // from the start of the raw block to the header (aligned blocks)
    std::uint64_t size;   // what was asked for
};
static_assert(sizeof(Header) == kGrain);

struct FreeBlock {
    FreeBlock* next;
};

struct Heap {
    char* low = nullptr;
    char* top = nullptr;
    std::size_t reserved = 0;
    FreeBlock* free[kClasses] = {};
    bool failed = false;
};

Heap heap;
int lockWord = 0;

void lock() {
    while (__atomic_exchange_n(&lockWord, 1, __ATOMIC_ACQUIRE) != 0)
        while (__atomic_load_n(&lockWord, __ATOMIC_RELAXED) != 0) __builtin_ia32_pause();
}

void unlock() { __atomic_store_n(&lockWord, 0, __ATOMIC_RELEASE); }

// Classes: multiples of 16 bytes up to 1 KiB (0..63), then four steps per power of two.
int classOf(std::size_t bytes, std::size_t* classSize) {
    if (bytes <= 1024) {
        const std::size_t grains = bytes == 0 ? 1 : (bytes + kGrain - 1) / kGrain;
        *classSize = grains * kGrain;
        return static_cast<int>(grains - 1);
    }
    int power = 10;
    while ((std::size_t{2} << power) < bytes) ++power;
    const std::size_t base = std::size_t{1} << power;
    const std::size_t step = base / 4;
    const std::size_t steps = (bytes - base + step - 1) / step; // 1..4
    *classSize = base + steps * step;
    const int sizeClass = 64 + (power - 10) * 4 + static_cast<int>(steps) - 1;
    return sizeClass < kClasses ? sizeClass : -1;
}

bool reserve() {
    if (heap.low) return true;
    if (heap.failed) return false;
    for (std::size_t size = kLargestReservation; size >= kSmallestReservation; size /= 2) {
        void* region = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (region == MAP_FAILED) continue;
        heap.low = static_cast<char*>(region);
        heap.top = heap.low + size;
        heap.reserved = size;
        return true;
    }
    heap.failed = true;
    return false;
}

// A raw block of `rawBytes` (a multiple of 16) from the class list or the top of the reservation.
void* takeRaw(int sizeClass, std::size_t rawBytes) {
    if (FreeBlock* block = heap.free[sizeClass]) {
        heap.free[sizeClass] = block->next;
        return block;
    }
    if (!reserve() || static_cast<std::size_t>(heap.top - heap.low) < rawBytes) return nullptr;
    heap.top -= rawBytes;
    return heap.top;
}

void* allocate(std::size_t bytes, std::size_t alignment) {
    if (alignment < kGrain) alignment = kGrain;
    if (bytes > kLargestReservation / 2) {
        errno = ENOMEM;
        return nullptr;
    }
    // Room for the header and for moving the block up to its alignment.
    const std::size_t needed = bytes + sizeof(Header) + (alignment - kGrain);
    std::size_t classSize = 0;
    const int sizeClass = classOf(needed, &classSize);
    if (sizeClass < 0) {
        errno = ENOMEM;
        return nullptr;
    }
    lock();
    char* raw = static_cast<char*>(takeRaw(sizeClass, classSize));
    unlock();
    if (!raw) {
        errno = ENOMEM;
        return nullptr;
    }
    auto user = reinterpret_cast<std::uintptr_t>(raw) + sizeof(Header);
    user = (user + alignment - 1) & ~(static_cast<std::uintptr_t>(alignment) - 1);
    auto* header = reinterpret_cast<Header*>(user) - 1;
    header->sizeClass = static_cast<std::uint32_t>(sizeClass);
    header->offset = static_cast<std::uint32_t>(reinterpret_cast<char*>(header) - raw);
    header->size = bytes;
    return reinterpret_cast<void*>(user);
}

bool ours(const void* pointer) {
    const auto* at = static_cast<const char*>(pointer);
    return heap.low && at > heap.low && at < heap.low + heap.reserved;
}

Header* headerOf(void* pointer) { return static_cast<Header*>(pointer) - 1; }

void release(void* pointer) {
    if (!pointer || !ours(pointer)) return; // not ours: nothing else hands out blocks in this process
    Header* header = headerOf(pointer);
    auto* block = reinterpret_cast<FreeBlock*>(reinterpret_cast<char*>(header) - header->offset);
    lock();
    block->next = heap.free[header->sizeClass];
    heap.free[header->sizeClass] = block;
    unlock();
}

} // namespace

extern "C" {

void* malloc(std::size_t bytes) { return allocate(bytes, kGrain); }

void free(void* pointer) { release(pointer); }

void* calloc(std::size_t count, std::size_t bytes) {
    std::size_t total = 0;
    if (__builtin_mul_overflow(count, bytes, &total)) {
        errno = ENOMEM;
        return nullptr;
    }
    void* block = allocate(total, kGrain);
    if (block) std::memset(block, 0, total); // a reused block holds old bytes
    return block;
}

void* realloc(void* pointer, std::size_t bytes) {
    if (!pointer) return allocate(bytes, kGrain);
    if (bytes == 0) {
        release(pointer);
        return nullptr;
    }
    void* moved = allocate(bytes, kGrain);
    if (!moved) return nullptr;
    const std::size_t old = ours(pointer) ? headerOf(pointer)->size : 0;
    std::memcpy(moved, pointer, old < bytes ? old : bytes);
    release(pointer);
    return moved;
}

void* reallocarray(void* pointer, std::size_t count, std::size_t bytes) {
    std::size_t total = 0;
    if (__builtin_mul_overflow(count, bytes, &total)) {
        errno = ENOMEM;
        return nullptr;
    }
    return realloc(pointer, total);
}

int posix_memalign(void** out, std::size_t alignment, std::size_t bytes) {
    if (alignment == 0 || (alignment & (alignment - 1)) != 0 || alignment % sizeof(void*) != 0) return EINVAL;
    void* block = allocate(bytes, alignment);
    if (!block) return ENOMEM;
    *out = block;
    return 0;
}

void* aligned_alloc(std::size_t alignment, std::size_t bytes) { return allocate(bytes, alignment); }
void* memalign(std::size_t alignment, std::size_t bytes) { return allocate(bytes, alignment); }
void* valloc(std::size_t bytes) { return allocate(bytes, 4096); }
void* pvalloc(std::size_t bytes) { return allocate((bytes + 4095) & ~std::size_t{4095}, 4096); }

std::size_t malloc_usable_size(void* pointer) { return pointer && ours(pointer) ? headerOf(pointer)->size : 0; }

} // extern "C"
