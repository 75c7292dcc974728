# Kestrava: `make run` builds and starts the program, `make test` builds and runs
# the whole test suite headless. Both install missing packages first. `make install`
# installs it under PREFIX (`make uninstall` removes it again), `make deb` builds a Debian package.
BUILD ?= build
PREFIX ?= /usr/local
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
# More CMake options on top of a target's own (CI: -DKESTRAVA_WERROR=ON).
EXTRA_CMAKE_FLAGS ?=

.PHONY: run build test test-sanitize bench fuzz screenshots deps clean format format-check tidy install uninstall deb

build:
	./scripts/install-deps.sh
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS) $(EXTRA_CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS) --target kestrava kestrava-screenshots

run: build
	./$(BUILD)/bin/kestrava $(ARGS)

test:
	./scripts/install-deps.sh --test
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS) $(EXTRA_CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)
	QT_QPA_PLATFORM=offscreen ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# Any AddressSanitizer, LeakSanitizer or UndefinedBehaviorSanitizer report fails the test it comes from.
test-sanitize: export ASAN_OPTIONS ?= detect_leaks=1:abort_on_error=1:halt_on_error=1
test-sanitize: export LSAN_OPTIONS ?= suppressions=$(CURDIR)/.ci/lsan.supp:print_suppressions=0
test-sanitize: export UBSAN_OPTIONS ?= print_stacktrace=1:halt_on_error=1
test-sanitize:
	$(MAKE) test BUILD=build-sanitize CMAKE_FLAGS="-DKESTRAVA_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug"

# The program into PREFIX/bin, its data into PREFIX/share/kestrava, with the menu entry, icons,
# AppStream metainfo and manual page; DESTDIR stages the files elsewhere.
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# Removes what the last `make install` from $(BUILD) put in place (after $(BUILD)/install_manifest.txt).
uninstall:
	cmake -DMANIFEST=$(CURDIR)/$(BUILD)/install_manifest.txt -P cmake/KestravaUninstall.cmake

# The Debian package, into $(BUILD)/package; its dependencies come from dpkg-shlibdeps.
deb:
	./scripts/install-deps.sh --package
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS) $(EXTRA_CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS) --target kestrava
	cd $(BUILD) && cpack -G DEB

bench:
	./scripts/install-deps.sh --bench
	cmake -S . -B build-bench -G Ninja -DKESTRAVA_BENCH=ON -DCMAKE_BUILD_TYPE=Release
	cmake --build build-bench -j $(JOBS)
	./scripts/run-benchmarks.sh build-bench

# libFuzzer targets (tests/fuzz), built with clang; each runs FUZZ_SECONDS seconds.
FUZZ_SECONDS ?= 10
fuzz:
	./scripts/install-deps.sh --fuzz
	cmake -S . -B build-fuzz -G Ninja -DKESTRAVA_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)
	cmake --build build-fuzz -j $(JOBS) --target kestrava_fuzzers
	./scripts/run-fuzzers.sh build-fuzz $(FUZZ_SECONDS)

# On a headless desktop-sized screen: the windows keep their whole size, as on a desktop; beside it a
# screen at 200 % for the map drawn at its pixels.
screenshots: build
	QT_QPA_PLATFORM=offscreen:configfile=$(CURDIR)/tests/support/screens/1920x1080+2x.json \
		./$(BUILD)/bin/kestrava-screenshots docs/screenshots

# Style: `make format` rewrites the sources after .clang-format, `make format-check` fails on any
# difference, `make tidy` runs clang-tidy over a configured build (CI runs the last two).
format:
	./scripts/format.sh

format-check:
	./scripts/install-deps.sh --check
	./scripts/format.sh --check

# clang-tidy needs a configured tree (its compile commands and the header written at configuration)
# and the tests' .moc files, which the `autogen` target writes without compiling anything.
tidy:
	./scripts/install-deps.sh --check
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS) $(EXTRA_CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS) --target autogen
	./scripts/tidy.sh $(BUILD)

clean:
	rm -rf build build-sanitize build-bench build-fuzz
