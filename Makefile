# Quick start: `make play` and `make test`. Both install what is missing first.
PRESET ?= dev
JOBS ?= $(shell nproc)

.PHONY: deps configure build play test bench asan clean

deps:
	@tools/install-deps

configure: deps
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build --preset $(PRESET) -j $(JOBS)

# A window when there is a display; otherwise the built-in player plays the main road headless.
play: build
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then build/$(PRESET)/skatefable --data assets $(ARGS); \
	else build/$(PRESET)/skatefable --data assets --headless --autoplay $(ARGS); fi

test: build
	@ctest --preset $(PRESET)

bench:
	@$(MAKE) --no-print-directory build PRESET=release
	@for b in build/release/bench_*; do echo "== $$b"; $$b || exit 1; done

asan:
	@$(MAKE) --no-print-directory test PRESET=asan

clean:
	rm -rf build
