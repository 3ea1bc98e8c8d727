# Entry points: `make run`, `make test`, `make package`, `make bench`, `make stress`,
# `make windows`.
# Each one installs what is missing, configures and builds first.

BUILD   ?= build
RELEASE ?= build-release
JOBS    ?= $(shell nproc)
ASAN    ?= build-asan
FUZZ    ?= build-fuzz
WINDOWS ?= build-windows
FUZZ_SECONDS        ?= 20
# make test fuzzes a fixed number of inputs from a fixed seed: the same
# inputs on every machine, so that it never fails by chance.
FUZZ_RUNS           ?= 20000
STRESS_FUZZ_SECONDS ?= 900
# The engine and its tests under AddressSanitizer and UndefinedBehaviorSanitizer
# (the window's tests run in the plain build only).
SANITIZE     = -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer
ENGINE_TESTS = strip explain clean cli robust

# What the benchmark runs; the tests are not built for it.
BENCH_TARGETS = rizuvor-cli rizuvor-limit rizuvor-bench-corpus rizuvor-window-driver

.PHONY: all deps build run test package sanitized-test fuzz-test windows windows-test stress bench screenshot clean

all: build

deps:
	@scripts/install-deps.sh

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/src/app/rizuvor

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)
	$(MAKE) --no-print-directory sanitized-test fuzz-test windows-test

# The Debian package, from an optimised build: $(RELEASE)/rizuvor_<version>_<arch>.deb.
package: deps
	cmake -S . -B $(RELEASE) -G Ninja -DCMAKE_BUILD_TYPE=Release
	cmake --build $(RELEASE) -j $(JOBS) --target rizuvor rizuvor-cli rizuvor_data
	cd $(RELEASE) && cpack

$(ASAN)/build.ninja: | deps
	cmake -S . -B $(ASAN) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS="$(SANITIZE)"

sanitized-test: deps $(ASAN)/build.ninja
	cmake --build $(ASAN) -j $(JOBS) --target $(ENGINE_TESTS:%=tests/%/all)
	for area in $(ENGINE_TESTS); do \
	  (cd $(ASAN)/tests/$$area && ctest --output-on-failure -j $(JOBS)) || exit 1; \
	done

# rizuvor-cli.exe for 64-bit Windows, one statically linked program:
# $(WINDOWS)/src/cli/rizuvor-cli.exe; and the engine's tests built for Windows.
$(WINDOWS)/build.ninja: | deps
	cmake -S . -B $(WINDOWS) -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake

windows: deps $(WINDOWS)/build.ninja
	cmake --build $(WINDOWS) -j $(JOBS)

# Under Wine, in a prefix of its own; rizuvor-cli.exe is judged by the Linux build's.
windows-test: windows build
	@if command -v wine >/dev/null && command -v wineserver >/dev/null; then \
	  tests/windows/run.sh $(WINDOWS) $(BUILD) $(JOBS); \
	else \
	  echo "windows-test: skipped, Wine is missing (scripts/install-deps.sh installs it)"; \
	fi

fuzz-test: deps
	FUZZ_RUNS=$(FUZZ_RUNS) fuzz/run.sh $(FUZZ) $(FUZZ_SECONDS) $(JOBS)

# Long runs: every corpus file in every place under every injected fault,
# hundreds of kills of the command line, and long fuzzing.
stress: deps $(ASAN)/build.ninja
	cmake --build $(ASAN) -j $(JOBS) --target tests/robust/all
	cd $(ASAN)/tests/robust && for test in robust_*_tests; do RIZUVOR_STRESS=1 ./$$test || exit 1; done
	fuzz/run.sh $(FUZZ) $(STRESS_FUZZ_SECONDS) $(JOBS)

bench:
	@scripts/install-deps.sh bench
	cmake -S . -B $(RELEASE) -G Ninja -DCMAKE_BUILD_TYPE=Release
	cmake --build $(RELEASE) -j $(JOBS) --target $(BENCH_TARGETS)
	bench/run.sh $(RELEASE)

screenshot: build
	scripts/screenshot.sh $(BUILD)

clean:
	rm -rf $(BUILD) $(RELEASE) $(ASAN) $(FUZZ) $(WINDOWS)
