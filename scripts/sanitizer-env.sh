# Sourced by sanitize.sh and fuzz.sh: how the sanitizer runtimes report. Every report ends
# the process with a failure, so a finding fails the test or the fuzz run that met it.
# LeakSanitizer runs with ASan; the suite needs no suppressions (Qt's singletons stay reachable).
# intercept_tls_get_addr=0: clang 14's runtime records the dynamic TLS of modules loaded at run
# time (Qt's plugins, rlottie's image loader) wrongly for a thread on this glibc ("DTLS 25 at
# 0x18d0-0x20000029d2"), and LeakSanitizer's tracer then crashes at exit scanning that range.
# Left unrecorded, those blocks are not scanned; nothing of ours lives only there.
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:strict_init_order=1:check_initialization_order=1:intercept_tls_get_addr=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
