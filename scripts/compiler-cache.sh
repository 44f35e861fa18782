# Sourced by build.sh and sanitize.sh: compiles through ccache, so sources unchanged since an
# earlier build (in this clone or another on the machine) are not compiled again.
# Paths below the clone are hashed relative to it and the build folder is left out of the hash,
# so two clones share what they compiled; the price is that debug information may name the
# folder of the clone that compiled a source first. Sets `compiler_cache` to the cmake arguments.
compiler_cache=()
if command -v ccache >/dev/null 2>&1; then
  export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
  compiler_cache=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
