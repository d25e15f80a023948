# Sourced by the build scripts: ccache settings that let a clone in another
# folder (CI clones afresh every run) hit the objects an earlier clone made.
CCACHE_BASEDIR=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export CCACHE_BASEDIR
export CCACHE_NOHASHDIR=1
# The test programs' precompiled headers: the cache may serve them and the
# sources built with them (their time stamps and defines are not part of
# what they mean here).
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
