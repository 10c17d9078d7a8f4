# make test            install what is missing, build, run the tests
# make test SANITIZE=1 the same with AddressSanitizer and UBSan
# make bench           build and run the benchmarks
# make run             install what is missing, build and start Kelno;
#                      make run ARGS="-n -a gallery.kln" runs unattended

BUILD_TYPE ?= RelWithDebInfo
ifeq ($(SANITIZE),1)
BUILD_DIR ?= build-asan
CMAKE_FLAGS += -DKELNO_SANITIZE=ON
else
BUILD_DIR ?= build
endif
JOBS ?= $(shell nproc)

.PHONY: deps configure build test bench run clean

deps:
	@scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	@cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

bench: CMAKE_FLAGS += -DKELNO_BENCH=ON
bench: build
	@for b in $(BUILD_DIR)/bench/bench_*; do [ -f "$$b" ] && [ -x "$$b" ] && "$$b"; done; true

run: build
	@$(BUILD_DIR)/app/Kelno $(ARGS)

clean:
	rm -rf build build-asan
