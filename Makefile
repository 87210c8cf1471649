# Thin driver over CMake; everything is built in build/. The targets that build
# first install the packages they need where they are missing (tools/setup).
BUILD ?= build
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
DESTDIR ?=
# Extra CMake settings, e.g. CMAKE_FLAGS=-DFILEOPEN_WERROR=ON.
CMAKE_FLAGS ?=
# Arguments for make run, e.g. ARGS='--mask=*.TXT ~/Documents'.
ARGS ?=

CONFIGURE = cmake -S . -B $(BUILD) --log-level=WARNING -DCMAKE_INSTALL_PREFIX=$(PREFIX) $(CMAKE_FLAGS)

.PHONY: all build run test install package clean

all: build

# Everything, the tests too where GoogleTest is installed.
build:
	tools/setup build
	$(CONFIGURE)
	cmake --build $(BUILD) -j $(JOBS)

# Builds the two programs only (no tests, no GoogleTest) and runs fileopen here.
run:
	tools/setup build
	$(CONFIGURE)
	cmake --build $(BUILD) -j $(JOBS) --target fileopen doscmd
	$(BUILD)/fileopen $(ARGS)

test:
	tools/setup test
	$(CONFIGURE)
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# Installs under $(DESTDIR)$(PREFIX): programs, library, headers, man pages, the
# CMake package configuration and fileopen.pc; programs and library without
# debug information (CMAKE_FLAGS=-DFILEOPEN_KEEP_DEBUG=ON keeps it). Builds no tests.
install:
	$(CONFIGURE)
	cmake --build $(BUILD) -j $(JOBS) --target installables
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# The Debian packages fileopen and libfileopen-dev, in $(BUILD)/; their
# maintainer is DEBFULLNAME <DEBEMAIL> when these are set.
package:
	tools/setup build
	$(CONFIGURE)
	cmake --build $(BUILD) -j $(JOBS) --target installables
	cd $(BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD)

# Benchmarks and whole-process figures beside dialog and mc (bench/run); never part of test.
# Sizes 100, 10,000 and 100,000 files, and 2,000 files on a slow mount; a million is opt-in:
#   BENCH_SIZES="100 10000 100000 1000000" make bench
# BENCH_RUNS, BENCH_FIXTURES, BENCH_SLOW..., BENCH_LOAD... and BENCH_SKIP_GBENCH as bench/run --help says.
# Draws the figures into docs/bench-*.svg.
.PHONY: bench
bench:
	tools/setup bench
	$(CONFIGURE)
	cmake --build $(BUILD) -j $(JOBS)
	bench/run $(BUILD)
