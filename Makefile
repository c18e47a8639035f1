# Almanor: make run | make test | make bench | make test-asan
BUILD ?= build
# The sanitizer build (AddressSanitizer and UndefinedBehaviorSanitizer) has a folder of its own.
ASAN_BUILD ?= build-asan
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps configure build run test bench soak test-asan clean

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

bench: build
	$(BUILD)/bin/almanor-bench

# The long soak: random gestures over the real forms (make soak SEED=7 GESTURES=100000).
SEED ?= 1
GESTURES ?= 100000
soak: build
	$(BUILD)/bin/almanor-soak --seed $(SEED) --gestures $(GESTURES) --found $(BUILD)/soak-found

test-asan: deps
	@cmake -S . -B $(ASAN_BUILD) -DALMANOR_SANITIZE=ON $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
