#!/usr/bin/env bash
# Runs one test program in a scratch home of its own, so that no test ever
# reads or writes a real user's settings, data, logs or runtime files.
set -euo pipefail
scratch=$(mktemp -d "${TMPDIR:-/tmp}/zul-test.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch"/{home,config,data,cache,runtime,tmp}
chmod 700 "$scratch/runtime"
export HOME="$scratch/home"
export XDG_CONFIG_HOME="$scratch/config"
export XDG_DATA_HOME="$scratch/data"
export XDG_CACHE_HOME="$scratch/cache"
export XDG_RUNTIME_DIR="$scratch/runtime"
export TMPDIR="$scratch/tmp"
export ZUL_TEST_SCRATCH="$scratch"
"$@"
