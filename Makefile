# A thin front for the CMake presets dev, release and asan, which build into build/<preset>.
#
#   make demo                   run the example; it writes its model and drawings to out/
#   make pictures               run the example and turn its drawings into PNG pictures beside them
#   make test                   build and run all tests (PRESET=asan for the sanitizers)
#   make check T=host/geometry  build and run the tests of one folder; F=regex picks among them
#   make bench                  run the benchmarks; F=regex picks among them
#   make soak                   the long round of random editing, damaged files and injected faults, under the
#                               sanitizers; SEED= gives another seed, SHARDS= the number run side by side
#   make coverage               build with --coverage into build/coverage, run all tests and list the functions of src/
#                               and addins/ that none of them entered (build/coverage/functions.txt has all of them)
#   make package-check          install into build/package-<preset>, build the README's first program against it, run it
#   make format                 format the sources

SHELL = bash
PRESET ?= dev
JOBS ?= $(shell nproc)
F ?= .

BUILD = cmake --build build/$(PRESET) -j $(JOBS)
CTEST = ctest --test-dir build/$(PRESET) -j $(JOBS) --output-on-failure --no-tests=error
SOURCES = $(shell find $(wildcard host src app addins tests examples bench) -name '*.h' -o -name '*.cpp')

.PHONY: libs demo pictures test check bench soak coverage package-check format lint clean configure

libs: configure
	@$(BUILD) --target libraries

demo: configure
	@$(BUILD) --target office
	@build/$(PRESET)/bin/office out

pictures: demo
	@tools/install-packages librsvg2-bin
	@for drawing in out/*.svg; do rsvg-convert --background-color=white --width=1600 "$$drawing" -o "$${drawing%.svg}.png"; done
	@echo "Turned the drawings in out/ into pictures."

test: configure
	@$(BUILD)
	@$(CTEST)

check: configure
	@$(BUILD) --target test_$(subst /,_,$(T))
	@$(CTEST) -L '^$(T)$$' -R '$(F)' | sed '/^ *Start *[0-9]*:/d; / Passed /d'; exit $${PIPESTATUS[0]}

bench: PRESET = release
bench: configure
	@$(BUILD) --target trabeon_bench
	@build/release/trabeon_bench --benchmark_filter='$(F)'

soak: PRESET = asan
soak: SEED ?= $(shell date +%s)
soak: SHARDS ?= 4
soak: configure
	@$(BUILD) --target test_soak
	@tools/soak build/asan $(SEED) $(SHARDS) 100000 100000

coverage: PRESET = coverage
coverage: configure
	@tools/install-packages gcovr
	@$(BUILD)
	@tools/coverage build/coverage $(JOBS)

# The README shows examples/consumer/first_program.cpp as it stands.
PACKAGE = build/package-$(PRESET)
FIRST_PROGRAM = examples/consumer/first_program.cpp
package-check: configure
	@diff -u <(sed -n '/^## A first program/,/^## /p' README.md | sed -n '/^```cpp$$/,/^```$$/{/^```/d;p}') $(FIRST_PROGRAM) \
	    || { echo "README.md must show $(FIRST_PROGRAM) as it stands." >&2; exit 1; }
	@$(BUILD) --target libraries
	@rm -rf $(PACKAGE) && cmake --install build/$(PRESET) --prefix $(PACKAGE)/prefix >/dev/null
	@cmake -S examples/consumer -B $(PACKAGE)/consumer -G Ninja -DCMAKE_CXX_COMPILER=g++ -DCMAKE_EXPORT_COMPILE_COMMANDS=ON \
	    -DCMAKE_BUILD_TYPE=$$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' build/$(PRESET)/CMakeCache.txt) \
	    -DCMAKE_PREFIX_PATH=$(CURDIR)/$(PACKAGE)/prefix "-DCMAKE_CXX_FLAGS=-Wall -Wextra" -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
	@! grep -E -- '-(I|isystem) *$(CURDIR)/(host|src|app)\b' $(PACKAGE)/consumer/compile_commands.json \
	    || { echo "The first program must build from the installed headers alone." >&2; exit 1; }
	@cmake --build $(PACKAGE)/consumer -j $(JOBS)
	@mkdir -p $(PACKAGE)/run && cd $(PACKAGE)/run && ../consumer/first_program && test -s roof.svg
	@grep -qa AnalyticalModelFraming $(PACKAGE)/run/shed.brelm \
	    || { echo "The module did not load: the saved beam has no analytical model." >&2; exit 1; }
	@echo "The installed package builds and runs the README's first program."

format:
	@clang-format -i $(SOURCES)

lint:
	@tools/install-packages
	@clang-format --dry-run --Werror $(SOURCES)
	@tools/check-layers

clean:
	rm -rf build out

configure:
	@tools/install-packages
	@test -f build/$(PRESET)/build.ninja || cmake --preset $(PRESET)
