# make test            install what is missing, build, run the tests
# make test SANITIZE=1 the same with AddressSanitizer and UBSan
#   SANITIZE_ONLY="a;b"  instrument only the targets a and b
# make test TSAN=1     the same with ThreadSanitizer
# make test WERROR=1   the same, with compiler warnings as errors (CI)
# make format          apply .clang-format; make format-check only reports
# make bench           build and run the benchmarks
# make run             install what is missing, build and start Kelno;
#                      make run ARGS="-n -a gallery.kln" runs unattended

BUILD_TYPE ?= RelWithDebInfo
ifeq ($(SANITIZE),1)
BUILD_DIR ?= build-asan
CMAKE_FLAGS += -DKELNO_SANITIZE=ON
else ifeq ($(TSAN),1)
BUILD_DIR ?= build-tsan
CMAKE_FLAGS += -DKELNO_TSAN=ON
else
BUILD_DIR ?= build
endif
ifneq ($(SANITIZE_ONLY),)
CMAKE_FLAGS += "-DKELNO_SANITIZE_ONLY=$(SANITIZE_ONLY)"
endif
ifeq ($(WERROR),1)
CMAKE_FLAGS += -DKELNO_WERROR=ON
endif
JOBS ?= $(shell nproc)

.PHONY: deps configure build test bench run clean format format-check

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

# Only the program and what it needs at run time, not the tests.
run: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target Kelno
	@$(BUILD_DIR)/app/Kelno $(ARGS)

format:
	@scripts/check-format.sh --fix

format-check:
	@scripts/check-format.sh

clean:
	rm -rf build build-asan build-tsan
