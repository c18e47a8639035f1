# Almanor: make run | make test | make tidy | make bench | make test-asan
BUILD ?= build
# The sanitizer build (AddressSanitizer and UndefinedBehaviorSanitizer) has a folder of its own.
ASAN_BUILD ?= build-asan
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps configure build run test tidy bench soak test-asan package format clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/bin/almanor

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# clang-tidy (.clang-tidy) over the project's sources in $(BUILD); CI runs it.
tidy: build
	@scripts/check-tidy $(BUILD)

# The benchmarks, measured on a release build of their own; one of them:
# make bench BENCH_ARGS=--benchmark_filter=BM_WeekSwitch
BENCH_BUILD ?= build-release
BENCH_ARGS ?= --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
bench: deps
	@cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BENCH_BUILD) -j $(JOBS) --target almanor-bench
	$(BENCH_BUILD)/bin/almanor-bench $(BENCH_ARGS)

# The long soak: random gestures over the real forms (make soak SEED=7 GESTURES=100000).
SEED ?= 1
GESTURES ?= 100000
soak: build
	$(BUILD)/bin/almanor-soak --seed $(SEED) --gestures $(GESTURES) --found $(BUILD)/soak-found

test-asan: deps
	@cmake -S . -B $(ASAN_BUILD) -DALMANOR_SANITIZE=ON $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS)

# The Debian package, from a release build without the tests and benchmarks:
# $(PACKAGE_BUILD)/almanor_<version>_<arch>.deb
PACKAGE_BUILD ?= build-deb
package: deps
	@cmake -S . -B $(PACKAGE_BUILD) -DCMAKE_BUILD_TYPE=Release -DALMANOR_BUILD_TESTS=OFF \
	  -DALMANOR_BUILD_BENCH=OFF $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(PACKAGE_BUILD) -j $(JOBS)
	cd $(PACKAGE_BUILD) && cpack -G DEB

# Every C++ file as clang-format writes it (.clang-format); CI checks it.
format: deps
	@scripts/check-format --fix

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(BENCH_BUILD) $(PACKAGE_BUILD)
