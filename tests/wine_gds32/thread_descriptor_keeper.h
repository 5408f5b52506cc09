#pragma once

// Keeps the calling thread's thread-local-storage descriptor across a call
// into the Firebird client, for wine's 32-bit side under qemu-i386.
//
// qemu's user-mode emulation keeps one descriptor table for all the threads of
// a process, where a kernel keeps the TLS entries per thread. glibc selects a
// thread's TLS through %gs and an entry of that table; every thread it starts
// writes its own TLS base into the same entry (clone with CLONE_SETTLS), so
// once the client has started its threads (two at the first attach) the entry
// holds the last one's base. A thread keeps the base it loaded, until it loads
// %gs again: wine's signal handler does so on entry (wine's server signals
// the main thread with SIGUSR1, for instance to complete the mount manager's
// answer to a volume query), then asks pthread_getspecific for the thread's
// TEB, reads the client thread's TLS instead, gets NULL and faults; its fault
// handler faults the same way with the signal blocked, and qemu ends the
// process ("uncaught target signal 11"). Writing the caller's own base back
// into the entry after each call keeps every later reload right. On a kernel
// that runs i386 programs itself the entry is the thread's own, and this
// writes what it already holds.

#if defined(__i386__)

#include <asm/ldt.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>

class ThreadDescriptorKeeper {
 public:
  ThreadDescriptorKeeper() {
    asm volatile("movw %%gs, %0" : "=r"(selector_));
    // glibc's thread control block begins with a pointer to itself: the base.
    asm volatile("movl %%gs:0, %0" : "=r"(base_));
  }
  ~ThreadDescriptorKeeper() {
    // Only an entry of the global table (not the LDT) is a TLS entry.
    if (selector_ == 0 || (selector_ & 4) != 0) return;
    user_desc entry{};
    entry.entry_number = selector_ >> 3;
    entry.base_addr = base_;
    // As glibc describes a thread's TLS segment.
    entry.limit = 0xfffff;
    entry.seg_32bit = 1;
    entry.limit_in_pages = 1;
    entry.useable = 1;
    syscall(SYS_set_thread_area, &entry);
  }
  ThreadDescriptorKeeper(const ThreadDescriptorKeeper&) = delete;
  ThreadDescriptorKeeper& operator=(const ThreadDescriptorKeeper&) = delete;

 private:
  uint16_t selector_ = 0;
  uint32_t base_ = 0;
};

#else

// A 64-bit thread's TLS base is its own register on every host.
class ThreadDescriptorKeeper {};

#endif
