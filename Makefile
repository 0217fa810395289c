# Dorvik: the two set-up commands are `make run` and `make test`.
PRESET ?= default
WERROR ?= OFF
BUILD  := build/$(PRESET)
BIN    := $(BUILD)/bin

.PHONY: all deps configure build test run bench package docs examples format clean

all: build

deps:
	@bash tools/install-deps.sh

configure: deps
	cmake --preset $(PRESET) -DDORVIK_WERROR=$(WERROR)

build: configure
	cmake --build --preset $(PRESET)

test: build
	ctest --preset $(PRESET)

run: build
	@if [ -x $(BIN)/dorvik3 ]; then $(BIN)/dorvik3; else $(BIN)/dorvik demo; fi

bench: PRESET := default
bench: build
	cmake --build --preset $(PRESET) --target dorvik_benchmarks
	@for b in $(BUILD)/bench/bench_*; do \
	  if [ -f "$$b" ] && [ -x "$$b" ]; then "$$b" || exit 1; fi; \
	done

package: build
	cmake --build --preset $(PRESET) --target package

# The user guide's screenshots: the walkthrough test drives the program through
# a whole quote and leaves one picture per step; they are copied beside the guide.
# The quote it leaves is the guide's example quote; then every example is
# refreshed by the commands.
docs: build
	ctest --preset $(PRESET) -R '^test_gui_(walkthrough|price_list_window|sheet_pages|quote_manager)$$'
	mkdir -p docs/images
	rm -f docs/images/walkthrough_*.png
	for picture in $$(grep -o 'walkthrough_[0-9a-z_]*\.png' docs/user-guide.md | sort -u) \
	    price_list_errors.png price_buildup_other_list.png quote_manager.png \
	    quote_manager_other_price_list.png; do \
	  cp $(BUILD)/artefacts/$$picture docs/images/ || exit 1; \
	done
	cp $(BUILD)/artefacts/walkthrough_quote.dqf examples/harbour-power-HPS-2026-041.dqf
	$(MAKE) examples

# The example quotes' results, recalculated by the dorvik command of the build.
examples: build
	python3 tools/refresh_examples.py $(BIN)/dorvik

format:
	find src tests bench data tools -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf build
