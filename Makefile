# Brevane: make run, make test. Both install what is missing first (make deps).
BUILD ?= build
JOBS ?= $(shell nproc)
SAMPLE := $(BUILD)/sample
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo
FUZZ_SECONDS ?= 30
# WERROR=ON: every warning is an error (CI). UNITY=ON: the Linux, sanitizer
# and Windows builds compile each target as a few unity files, in a third of
# the time (CI); the fuzz and page builds still compile file by file, so that
# every file of the engine and the exchange stays complete on its own.
WERROR ?= OFF
UNITY ?= OFF
BUILD_FLAGS := -DBREVANE_WERROR=$(WERROR)
PYTHON := /usr/bin/python3
MAKEFLAGS += --no-print-directory

.PHONY: all deps build run test bench bench-tools sanitize fuzz fuzz-smoke docs package clean web web-test serve windows \
	test-windows test-sdl12 style

all: build

deps:
	@sh scripts/deps.sh

# The page as one file (make web makes it) goes into the Debian package and
# the Windows zip; the Linux build takes it once it is there.
WEB_BUILD ?= build-web
OFFLINE_PAGE := $(abspath $(WEB_BUILD))/offline/index.html

build: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) $(BUILD_FLAGS) -DCMAKE_UNITY_BUILD=$(UNITY) \
	    -DBREVANE_OFFLINE_PAGE=$(wildcard $(OFFLINE_PAGE)) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

# The sample data set is made once; the viewer reads it from its working folder.
$(SAMPLE)/levels/levl2131.dat: | build
	@$(BUILD)/brevane-tool sample $(SAMPLE)

run: build $(SAMPLE)/levels/levl2131.dat
	@cd $(SAMPLE) && ../brevane; status=$$?; \
	case $$status in \
	    1) ;; \
	    2) echo "make run: the viewer's window could not be shown here (the line above says why)."; \
	       echo "To see the sample map without a display: $(BUILD)/brevane-tool render --data $(SAMPLE) -o map.png"; \
	       exit 2 ;; \
	    *) echo "make run: brevane ended with status $$status"; exit $$status ;; \
	esac

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	@$(BUILD)/brevane-bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
	@$(PYTHON) bench/gallery_scaling.py $(BUILD)/brevane-tool

# The tools and the viewer against the commands they are measured by, each
# row a ratio taken in one run (ImageMagick, optipng, classic SDL, a bare window).
bench-tools: build
	@sh scripts/bench-deps.sh
	@$(PYTHON) bench/tool_timings.py $(BUILD)

# The unit and tool tests again with AddressSanitizer and UndefinedBehaviorSanitizer,
# built with clang (the Linux build is g++'s).
sanitize: deps
	@# A folder an earlier g++ build left is made afresh: a changed compiler empties the cache, options and all.
	@if [ -f build-asan/CMakeCache.txt ] && ! grep -q '^CMAKE_CXX_COMPILER:.*clang++' build-asan/CMakeCache.txt; then \
	    rm -rf build-asan; fi
	@cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DBREVANE_SANITIZE=ON -DCMAKE_CXX_COMPILER=clang++ \
	    $(BUILD_FLAGS) -DCMAKE_UNITY_BUILD=$(UNITY) >/dev/null
	@cmake --build build-asan -j $(JOBS)
	@cd build-asan && ctest --output-on-failure -j $(JOBS) -L "unit|tool"

fuzz: deps
	@cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBREVANE_FUZZ=ON \
	    -DCMAKE_CXX_COMPILER=clang++ $(BUILD_FLAGS) >/dev/null
	@cmake --build build-fuzz -j $(JOBS)

# A short run of every fuzz target from its seed corpus, as many side by side as there are cores.
fuzz-smoke: fuzz
	@sh scripts/fuzz.sh build-fuzz $(FUZZ_SECONDS)

# The pictures in the README: the sample map, the gallery page of a sample
# set with six levels (headless Chromium, installed when missing), the
# balance analysis of a four-island map, and the page's editor (the page's
# build, with what it installs).
docs: build $(SAMPLE)/levels/levl2131.dat web
	@$(BUILD)/brevane-tool render --data $(SAMPLE) -o docs/sample-map.png
	@sh scripts/docs-gallery.sh $(BUILD)
	@sh scripts/docs-analysis.sh $(BUILD)
	@$(PYTHON) scripts/docs_editor.py $(WEB_BUILD)/site docs/editor.png

# The Debian package: the viewer, the tool, the README, the manual pages, the page as one file.
package: web
	@cmake -S . -B $(BUILD) -DBREVANE_OFFLINE_PAGE=$(OFFLINE_PAGE) >/dev/null
	@cmake --build $(BUILD) --target package

# The page: the viewer compiled to WebAssembly in build-web/site, with the
# sample data set for ?demo, and the page as one file, which works opened
# from the disk, in build-web/offline/index.html. The browser tests compare
# them with this build's tool.
web: build $(SAMPLE)/levels/levl2131.dat
	@sh scripts/web-deps.sh $(WEB_BUILD)
	@emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release -DBREVANE_NATIVE_BUILD=$(abspath $(BUILD)) \
	    -DBREVANE_DEMO_DATA=$(abspath $(SAMPLE)) $(BUILD_FLAGS) >/dev/null
	@cmake --build $(WEB_BUILD) -j $(JOBS)

web-test: web
	@cd $(WEB_BUILD) && ctest --output-on-failure -L web

# The built page on 127.0.0.1: port 8000, or a free one when 8000 is taken; it prints the address.
serve: web
	@$(PYTHON) scripts/serve.py $(WEB_BUILD)/site

# The 32-bit Windows zip, dist/brevane-VERSION-win32.zip. Its own setup step
# installs MinGW, Wine and the cross-built SDL and libpng (once per folder).
WINDOWS_BUILD ?= build-windows

windows: deps web
	@sh scripts/windows-deps.sh $(WINDOWS_BUILD)/deps
	@cmake -S . -B $(WINDOWS_BUILD) --no-warn-unused-cli -DCMAKE_TOOLCHAIN_FILE=cmake/i686-w64-mingw32.cmake \
	    -DBREVANE_WINDOWS_DEPS=$(abspath $(WINDOWS_BUILD)/deps) -DBREVANE_TESTS=OFF -DBREVANE_BENCH=OFF \
	    -DBREVANE_OFFLINE_PAGE=$(OFFLINE_PAGE) \
	    -DCMAKE_BUILD_TYPE=Release $(BUILD_FLAGS) -DCMAKE_UNITY_BUILD=$(UNITY) >/dev/null
	@cmake --build $(WINDOWS_BUILD) -j $(JOBS) --target all windows-zip

# The suites run here rather than by ctest get a time limit as ctest's do:
# a hang fails, named, instead of holding the run until CI's limit. Several
# times their time on two cores (the Wine suites' is some 210 s).
SUITE_SECONDS ?= 1800
SUITE_LIMIT := timeout --kill-after=30 $(SUITE_SECONDS)

# The window suite, the tool and the zip under Wine under Xvfb; the Linux
# tool's pictures are the reference.
test-windows: windows build
	@cd tests/py && BREVANE_BUILD=$(abspath $(BUILD)) BREVANE_WINDOWS_BUILD=$(abspath $(WINDOWS_BUILD)) \
	    BREVANE_OFFLINE_PAGE=$(OFFLINE_PAGE) \
	    $(SUITE_LIMIT) $(PYTHON) -m unittest wine_window_test wine_tool_test wine_zip_test; status=$$?; \
	    [ $$status -ne 124 ] || echo "make test-windows: the Wine suites did not end within $(SUITE_SECONDS) s"; \
	    WINEPREFIX=$(abspath $(WINDOWS_BUILD))/wine wineserver -k 2>/dev/null; exit $$status

# The window suite on classic SDL 1.2.15 in place of sdl12-compat.
SDL12_BUILD ?= build-sdl12
test-sdl12: build
	@lib=$$(sh scripts/classic-sdl.sh $(SDL12_BUILD)) && cd tests/py && \
	    BREVANE_BUILD=$(abspath $(BUILD)) BREVANE_CLASSIC_SDL=$$lib LD_LIBRARY_PATH=$$lib \
	    $(SUITE_LIMIT) $(PYTHON) -m unittest classic_sdl_test window_test; status=$$?; \
	    [ $$status -ne 124 ] || echo "make test-sdl12: the suites did not end within $(SUITE_SECONDS) s"; exit $$status

# The house style (clang-format), the include rules of HACKING.md and the
# web/ modules' import rules, after the tests of that check itself; that
# HACKING.md names what is there (scripts/check-docs.py, after its tests); the
# page's logic through its unit tests (Node's own test runner), then its
# JavaScript through ESLint and Prettier (installed into build-style).
STYLE_BUILD ?= build-style
style: deps
	@sh scripts/check-format.sh
	@timeout 120 $(PYTHON) scripts/check_includes_test.py
	@$(PYTHON) scripts/check-includes.py
	@timeout 120 $(PYTHON) scripts/check_docs_test.py
	@$(PYTHON) scripts/check-docs.py
	@sh scripts/js-style.sh $(STYLE_BUILD)

clean:
	rm -rf $(BUILD) build-asan build-fuzz $(STYLE_BUILD) $(WEB_BUILD) $(WINDOWS_BUILD) $(SDL12_BUILD) dist
