# The two entry points: `make run` and `make test`. Everything else is CMake.
JOBS ?= $(shell nproc)
RELEASE_DIR := build/release
TEST_DIR := build/test
FUZZ_DIR := build/fuzz
FUZZ_SECONDS ?= 60
# 0 lets libFuzzer pick a new seed each run; CI fixes one, so that its run is the one tried here.
FUZZ_SEED ?= 0

.PHONY: run test deps build-release build-test bench fuzz build-fuzz clean

run: build-release
	cd $(RELEASE_DIR)/app && ./quiltara

test: build-test
	@runtime=$$(mktemp -d); chmod 700 $$runtime; \
	cd $(TEST_DIR) && QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR=$$runtime \
	  ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j $(JOBS) --timeout 300; \
	status=$$?; rm -rf $$runtime; exit $$status

deps:
	scripts/install-deps

build-release: deps
	cmake -S . -B $(RELEASE_DIR) -DCMAKE_BUILD_TYPE=Release -DQUILTARA_TESTS=OFF -DQUILTARA_BENCH=OFF
	cmake --build $(RELEASE_DIR) -j $(JOBS)

build-test: deps
	cmake -S . -B $(TEST_DIR) -DCMAKE_BUILD_TYPE=Debug -DQUILTARA_SANITIZE=ON
	cmake --build $(TEST_DIR) -j $(JOBS)

bench: deps
	cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DQUILTARA_TESTS=OFF
	cmake --build build/bench -j $(JOBS)

# The fuzz targets under libFuzzer (clang), each for FUZZ_SECONDS from its committed inputs.
fuzz: build-fuzz
	tests/fuzz/run $(FUZZ_DIR) $(FUZZ_SECONDS) $(FUZZ_SEED)

build-fuzz: deps
	cmake -S . -B $(FUZZ_DIR) -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	  -DQUILTARA_FUZZ=ON -DQUILTARA_TESTS=OFF -DQUILTARA_BENCH=OFF
	cmake --build $(FUZZ_DIR) -j $(JOBS)

clean:
	rm -rf build
