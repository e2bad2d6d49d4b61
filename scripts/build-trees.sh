# The configure options of the two build trees of scripts/test.sh; sourced
# by it and by scripts/check.sh, which builds the first tree.
# Both compile the libraries, ktconf and the core tests in batches
# (KT_UNITY_BUILD): about a third of the processor time per file.
#   build/      gcc, -O2 (test programs -O1), no debug information (the
#               package is stripped anyway), warnings as errors.
#   build-asan/ clang, AddressSanitizer and UndefinedBehaviorSanitizer, the
#               libFuzzer targets, line tables only (enough for the
#               sanitizers' file and line), lld.
# shellcheck disable=SC2034
gcc_tree=(-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKT_WERROR=ON -DKT_DEBUG_INFO=none -DKT_UNITY_BUILD=ON)
clang_tree=(-G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
  -DKT_SANITIZE=ON -DKT_FUZZ_TARGETS=ON -DKT_DEBUG_INFO=lines -DKT_LINKER=lld -DKT_UNITY_BUILD=ON)
