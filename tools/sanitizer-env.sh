# Sourced before running anything of the checking build (build-asan/): how the sanitizers report.
# tools/test.sh sources it; by hand: `source tools/sanitizer-env.sh; ctest --test-dir build-asan`.
drenolit_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# abort_on_error: a report ends the process with SIGABRT, which ctest shows as a failure.
# detect_leaks: leaks fail the test, less the foreign ones in the suppression file.
# fast_unwind_on_malloc=0:malloc_context_size=8: Qt and Firebird are built without frame pointers, so only the slow
# unwinder gives allocation stacks that the suppressions can match; eight frames reach the
# frames they name and keep the slow unwinder affordable.
export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1:fast_unwind_on_malloc=0:malloc_context_size=8:check_initialization_order=1:strict_init_order=1"
export LSAN_OPTIONS="suppressions=$drenolit_root/cmake/lsan.supp:print_suppressions=0"
# The embedded Firebird engine needs nothing of its own: it takes its memory in pools from mmap,
# which LeakSanitizer does not track, and its threads and signal handling live with the default
# handle_segv; every test on a real database file passes under these options as they are.
# Every undefined behaviour is fatal (the build also says -fno-sanitize-recover=all).
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
unset drenolit_root
