# Thin driver over CMake; everything is built in build/.
BUILD ?= build
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
DESTDIR ?=
# Extra CMake settings for a new build directory, e.g. CMAKE_FLAGS=-DFILEOPEN_WERROR=ON.
CMAKE_FLAGS ?=

.PHONY: all build run test install package clean

all: build

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_INSTALL_PREFIX=$(PREFIX) $(CMAKE_FLAGS)

build: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/fileopen

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# Installs under $(DESTDIR)$(PREFIX): programs, library, headers, man pages and
# the CMake package configuration.
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# The Debian package, in $(BUILD)/.
package: build
	cd $(BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD)

# Benchmarks and whole-process figures beside dialog and mc (bench/run); never part of test.
.PHONY: bench
bench: build
	bench/run $(BUILD)
