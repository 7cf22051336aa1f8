# The two commands of the README: `make play` and `make test`.
JOBS ?= $(shell nproc)
.PHONY: play test setup build build-asan bench format clean

setup:
	@bash scripts/setup

build: setup
	@cmake --preset default >/dev/null
	@cmake --build --preset default -j $(JOBS)

build-asan: setup
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)

play: build
	@./build/default/tarvex play $(ARGS)

test: build build-asan
	@bash tools/run-tests default asan

bench: build
	@bash tools/run-bench

format:
	@clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	@rm -rf build
