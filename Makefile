# Front door: `make run` builds and starts the kaleidoscope, `make test` runs every test.
# Both install the Debian packages they need first.

BUILD_DIR ?= build
ASAN_DIR ?= build-asan
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: run test build build-asan deps test-deps unit masks clean

run: deps build
	./$(BUILD_DIR)/prismhollow

test: test-deps build build-asan
	ctest --test-dir $(ASAN_DIR) --output-on-failure -j $(JOBS)
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

# Only the unit and GL tests of the normal build, for a quick check while working.
unit: test-deps build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS) -L unit

deps:
	@tools/install-deps.sh run

test-deps:
	@tools/install-deps.sh test

build:
	cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS)
	cmake --build $(BUILD_DIR) -j $(JOBS)

build-asan:
	cmake -S . -B $(ASAN_DIR) -DPRISM_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug $(CMAKE_FLAGS)
	cmake --build $(ASAN_DIR) -j $(JOBS)

# Redraws the two mask pictures into assets/; the program embeds the committed copies.
masks: deps
	cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS)
	cmake --build $(BUILD_DIR) --target mask_generator -j $(JOBS)
	./$(BUILD_DIR)/tools/mask_generator/mask_generator assets

clean:
	rm -rf $(BUILD_DIR) $(ASAN_DIR)
