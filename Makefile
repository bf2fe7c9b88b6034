# Quick start: `make play` and `make test`. Both install what is missing first.
PRESET ?= dev
JOBS ?= $(shell nproc)

.PHONY: deps configure build play test bench asan format format-check clean

deps:
	@tools/install-deps

configure: deps
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build --preset $(PRESET) -j $(JOBS)

# The player's build unless a preset is named (`make play PRESET=dev`): only the game itself,
# optimised, without development panels. A window when there is a display; otherwise the built-in
# player plays the main road headless.
PLAY_PRESET := $(if $(filter command line environment,$(origin PRESET)),$(PRESET),play)

play: deps
	@cmake --preset $(PLAY_PRESET) >/dev/null
	@cmake --build build/$(PLAY_PRESET) -j $(JOBS) --target skatefable
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then build/$(PLAY_PRESET)/skatefable --data assets $(ARGS); \
	else build/$(PLAY_PRESET)/skatefable --data assets --headless --autoplay $(ARGS); fi

test: build
	@ctest --preset $(PRESET)

bench:
	@$(MAKE) --no-print-directory build PRESET=release
	@for b in build/release/bench_*; do echo "== $$b"; $$b || exit 1; done

asan:
	@$(MAKE) --no-print-directory test PRESET=asan

# The C++ sources of src/ tests/ bench/ fuzz/ in the layout of .clang-format; the check changes
# nothing and fails on a file that is not formatted.
format: deps
	@tools/format

format-check: deps
	@tools/format --check

clean:
	rm -rf build
