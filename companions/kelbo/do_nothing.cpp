// The tape drive needs no preparing before a search nor releasing after it.
#if defined(VAULTIX_WITHOUT_C_RUNTIME)
// Entered straight from the kernel: the program only ends, with exit code 0.
extern "C" [[noreturn]] void _start() {
#if defined(__x86_64__)
  asm volatile("mov $231, %%eax\n\txor %%edi, %%edi\n\tsyscall" ::: "memory");  // exit_group(0)
#elif defined(__aarch64__)
  asm volatile("mov x8, #94\n\tmov x0, #0\n\tsvc #0" ::: "memory");  // exit_group(0)
#endif
  __builtin_unreachable();
}
#else
int main() { return 0; }
#endif
