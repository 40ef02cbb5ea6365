# The front door. Every target installs the packages it needs, then hands over to CMake.

BUILD_PACKAGES := g++ cmake ninja-build bison libcrypt-dev libncurses-dev
TEST_PACKAGES := $(BUILD_PACKAGES) libgtest-dev python3 tmux ed indent lua5.4 luajit
LINT_PACKAGES := $(TEST_PACKAGES) clang-format clang-tidy
FUZZ_PACKAGES := $(BUILD_PACKAGES) python3 clang libclang-rt-dev llvm

# How long `make fuzz` runs each fuzzer, and which ones when not all.
FUZZ_SECONDS := 60
FUZZERS :=

JOBS := $(shell getconf _NPROCESSORS_ONLN)
SOURCES = $(shell find src tests fuzz bench -name '*.cpp' -o -name '*.h' -not -path '*/mudlib/*' 2>/dev/null)

# $(call build,PRESET,TARGETS)
build = cmake --preset $(1) --log-level=WARNING >/dev/null && cmake --build --preset $(1) --target $(2)

# $(call session,PRESET,NAME) runs one session test in both modes, for as long as it takes.
session = ctest --test-dir build/$(1) --verbose --parallel 2 --timeout 0 --tests-regex sessions/$(2)_test

.PHONY: all run run-compat sanitized test fuzz sweep soak bench lint format clean
.NOTPARALLEL:

all:
	@tools/install-packages $(BUILD_PACKAGES)
	@$(call build,release,all)

run:
	@tools/install-packages $(BUILD_PACKAGES)
	@$(call build,release,driver)
	@tools/play build/release/driver

run-compat:
	@tools/install-packages $(BUILD_PACKAGES)
	@$(call build,release,compat-driver)
	@tools/play build/release/compat-driver

sanitized:
	@tools/install-packages $(BUILD_PACKAGES)
	@$(call build,sanitize,all)

test:
	@tools/install-packages $(TEST_PACKAGES)
	@$(call build,release,all test-programs)
	@$(call build,sanitize,all test-programs)
	ctest --preset release --parallel $(JOBS)
	ctest --preset sanitize --parallel $(JOBS)

fuzz:
	@tools/install-packages $(FUZZ_PACKAGES)
	@$(call build,fuzz,fuzzers)
	@python3 -B fuzz/run.py build/fuzz $(FUZZ_SECONDS) $(JOBS) $(FUZZERS)

# The long forms of two tests.
sweep:
	@tools/install-packages $(TEST_PACKAGES)
	@$(call build,release,all)
	@$(call build,sanitize,all)
	SWEEP_MIXES=100000 $(call session,release,sweep)
	SWEEP_MIXES=1000 $(call session,sanitize,sweep)

soak:
	@tools/install-packages $(TEST_PACKAGES)
	@$(call build,release,all)
	@$(call build,sanitize,all)
	SOAK_COMMANDS=1000000 $(call session,release,soak)
	SOAK_COMMANDS=100000 $(call session,sanitize,soak)

bench:
	@tools/install-packages $(TEST_PACKAGES)
	@$(call build,release,driver echo_lines)
	@python3 -B bench/run.py build/release

lint:
	@tools/install-packages $(LINT_PACKAGES)
	@clang-format --dry-run --Werror $(SOURCES)
	@tools/include-layers
	@$(call build,release,generated-sources)
	@tools/tidy build/release $(JOBS)
	@tools/mode-dependent-files --check build/release $(JOBS)

format:
	@tools/install-packages clang-format
	@clang-format -i $(SOURCES)

clean:
	rm -rf build
