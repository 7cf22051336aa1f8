# The two commands of the README: `make play` and `make test`.
JOBS ?= $(shell nproc)
# How long `make fuzz` runs each fuzz target (CI's `make test` runs each for 30 s).
FUZZ_SECONDS ?= 600
# How many levels `make soak` plays (CI's `make test` plays 50).
SOAK_LEVELS ?= 1000
.PHONY: play test setup build build-asan build-fuzz fuzz soak bench format clean

setup:
	@bash scripts/setup

build: setup
	@cmake --preset default >/dev/null
	@cmake --build --preset default -j $(JOBS)

build-asan: setup
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)

build-fuzz: setup
	@cmake --preset fuzz -DTARVEX_FUZZ_SECONDS=30 >/dev/null
	@cmake --build --preset fuzz -j $(JOBS)

play: build
	@./build/default/tarvex play $(ARGS)

test: build build-asan build-fuzz
	@bash tools/run-tests default asan fuzz

soak: build-asan
	@cmake --build --preset asan -j $(JOBS) --target tarvex test_app
	@TARVEX_SOAK_LEVELS=$(SOAK_LEVELS) ASAN_OPTIONS=detect_leaks=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tools/lsan.supp:print_suppressions=0 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ./build/asan/tests/test_app --gtest_filter='Soak.*'

fuzz: build-fuzz
	@cmake -DTARVEX_FUZZ_SECONDS=$(FUZZ_SECONDS) build/fuzz >/dev/null
	@ctest --preset fuzz -j $(JOBS); status=$$?; \
	  cmake -DTARVEX_FUZZ_SECONDS=30 build/fuzz >/dev/null; exit $$status

bench: build
	@bash tools/run-bench

format:
	@clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	@rm -rf build
