# A thin front for the CMake presets dev, release and asan, which build into build/<preset>.
#
#   make demo                   run the example; it writes its model and drawings to out/
#   make test                   build and run all tests (PRESET=asan for the sanitizers)
#   make check T=host/geometry  build and run the tests of one folder; F=regex picks among them
#   make bench                  run the benchmarks; F=regex picks among them
#   make format                 format the sources

SHELL = bash
PRESET ?= dev
JOBS ?= $(shell nproc)
F ?= .

BUILD = cmake --build build/$(PRESET) -j $(JOBS)
CTEST = ctest --test-dir build/$(PRESET) -j $(JOBS) --output-on-failure --no-tests=error
SOURCES = $(shell find $(wildcard host src app addins tests examples bench) -name '*.h' -o -name '*.cpp')

.PHONY: libs demo test check bench format lint clean configure

libs: configure
	@$(BUILD) --target libraries

demo: configure
	@$(BUILD) --target office
	@build/$(PRESET)/bin/office out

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
