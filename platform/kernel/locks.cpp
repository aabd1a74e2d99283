/*
 * Builds critical sections from recursive pthread mutexes that live inside the caller's own
 * structure. A section must be initialised before its first use and deleted only when no thread
 * holds it.
 */
#include <windows.h>

#include <pthread.h>

namespace {

// The mutex is placed in the section's opaque bytes, so it must fit there in size and alignment.
static_assert(sizeof(pthread_mutex_t) <= sizeof(CRITICAL_SECTION));
static_assert(alignof(pthread_mutex_t) <= alignof(CRITICAL_SECTION));

pthread_mutex_t* Mutex(LPCRITICAL_SECTION section) {
    return reinterpret_cast<pthread_mutex_t*>(section->opaque);
}

} // namespace

// The owning thread may enter again; it leaves as often as it entered.
extern "C" void WINAPI InitializeCriticalSection(LPCRITICAL_SECTION section) {
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(Mutex(section), &attributes);
    pthread_mutexattr_destroy(&attributes);
}

extern "C" void WINAPI EnterCriticalSection(LPCRITICAL_SECTION section) {
    pthread_mutex_lock(Mutex(section));
}

extern "C" BOOL WINAPI TryEnterCriticalSection(LPCRITICAL_SECTION section) {
    // A section held by another thread gives FALSE at once; its owner succeeds and owes one more
    // leave.
    return pthread_mutex_trylock(Mutex(section)) == 0 ? TRUE : FALSE;
}

extern "C" void WINAPI LeaveCriticalSection(LPCRITICAL_SECTION section) {
    pthread_mutex_unlock(Mutex(section));
}

extern "C" void WINAPI DeleteCriticalSection(LPCRITICAL_SECTION section) {
    pthread_mutex_destroy(Mutex(section));
}
