# The two commands of the README: `make play` and `make test`.
JOBS ?= $(shell nproc)
# How long `make fuzz` runs each fuzz target (CI's `make test` runs each for 30 s).
FUZZ_SECONDS ?= 600
# How many levels `make soak` plays (CI's `make test` plays 50).
SOAK_LEVELS ?= 1000
# Where `make serve-web` serves the web build.
WEB_PORT ?= 8800
.PHONY: play test test-builds native-builds setup build build-asan build-fuzz fuzz soak bench format clean web serve-web test-web perf-web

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

test: setup
	@$(MAKE) --no-print-directory -j 2 test-builds
	@bash tools/run-tests default asan fuzz web

# The web build runs beside the three native ones: much of it is one long link and the font
# cuts, which leave cores idle that the native builds then use.
test-builds: native-builds web

native-builds:
	@$(MAKE) --no-print-directory build && $(MAKE) --no-print-directory build-asan && \
	  $(MAKE) --no-print-directory build-fuzz

soak: build-asan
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

# The game as a web page in build/web (see the README's web section).
web: setup
	@bash scripts/setup-web
	@cmake --preset web >/dev/null
	@cmake --build --preset web -j $(JOBS)

serve-web:
	@test -f build/web/index.html || { echo "serve-web: no web build yet; run make web" >&2; exit 1; }
	@echo "Tarvex Ball: http://127.0.0.1:$(WEB_PORT)/ (Ctrl-C stops it)"
	@cd build/web && /usr/bin/python3 -m http.server $(WEB_PORT) --bind 127.0.0.1

test-web: web
	@bash tools/run-tests web

# The web build's speed as a slow phone sees it (see the README's web section); ARGS="--rounds 5".
perf-web: web
	@node tools/web-test/perf.mjs $(ARGS)

format:
	@clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	@rm -rf build
