# Front door: `make run` builds and starts the kaleidoscope, `make test` runs every test.
# Both install the Debian packages they need first.

BUILD_DIR ?= build
ASAN_DIR ?= build-asan
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
WINDOWS_DIR ?= build-windows
# The Windows program joins the tests in CI and wherever its cross toolchain is installed.
WINDOWS_TEST := $(if $(filter true,$(CI))$(shell command -v x86_64-w64-mingw32-g++-posix 2>/dev/null),windows)
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 600

.PHONY: run test program build build-asan deps test-deps bench-deps unit masks fuzz bench package clean

run: deps program
	$(BUILD_DIR)/prismhollow

# Both builds' tests run, whatever the first ones found, and every failure of both is reported
# before the target fails.
test: test-deps build build-asan $(WINDOWS_TEST)
	@status=0; \
	ctest --test-dir $(ASAN_DIR) --output-on-failure --no-tests=error -j $(JOBS) || status=1; \
	ctest --test-dir $(BUILD_DIR) --output-on-failure --no-tests=error -j $(JOBS) || status=1; \
	[ $$status -eq 0 ] || echo "make test: tests failed in $(ASAN_DIR) or $(BUILD_DIR) (see above)" >&2; \
	exit $$status

# The Debian package $(BUILD_DIR)/prismhollow_<version>_amd64.deb, from the install rules (CPack's
# DEB generator), then what lintian says of it.
package: test-deps build
	cd $(BUILD_DIR) && cpack -G DEB
	lintian -I $(BUILD_DIR)/prismhollow_*_amd64.deb

# Only the unit and GL tests of the normal build, for a quick check while working.
unit: test-deps build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS) -L unit

deps:
	@tools/install-deps.sh run

test-deps:
	@tools/install-deps.sh test

bench-deps:
	@tools/install-deps.sh bench

# The program alone, as `make run` starts it: the tests are not configured, so nothing needs the
# packages that only `make test` installs.
program:
	cmake -S . -B $(BUILD_DIR) -DPRISM_BUILD_TESTS=OFF $(CMAKE_FLAGS)
	cmake --build $(BUILD_DIR) --target prismhollow -j $(JOBS)

build:
	cmake -S . -B $(BUILD_DIR) -DPRISM_BUILD_TESTS=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD_DIR) -j $(JOBS)

build-asan:
	cmake -S . -B $(ASAN_DIR) -DPRISM_SANITIZE=ON -DPRISM_BUILD_TESTS=ON -DCMAKE_BUILD_TYPE=Debug $(CMAKE_FLAGS)
	cmake --build $(ASAN_DIR) -j $(JOBS)

# The benchmark (bench/README.md): frame costs at three sizes against a reference loop, the
# program's share of a frame's instructions, allocations, snapshots, start-up, and a paced run and P
# held under Xvfb. Takes a few minutes; nothing else builds or runs it.
bench: bench-deps
	cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS)
	cmake --build $(BUILD_DIR) --target prismhollow prism_bench -j $(JOBS)
	./$(BUILD_DIR)/bench/prism_bench
	bench/paced_run.sh $(BUILD_DIR)
	bench/snapshot_hold.sh $(BUILD_DIR)

# Redraws the two mask pictures into assets/; the program embeds the committed copies.
masks: deps
	cmake -S . -B $(BUILD_DIR) -DPRISM_BUILD_TESTS=OFF $(CMAKE_FLAGS)
	cmake --build $(BUILD_DIR) --target mask_generator -j $(JOBS)
	./$(BUILD_DIR)/tools/mask_generator/mask_generator assets

# Fuzzes JPEG decoding from memory and the settings file's reading with libFuzzer, FUZZ_SECONDS
# seconds each. Inputs they find go to $(FUZZ_DIR)/corpus and $(FUZZ_DIR)/settings-corpus,
# crashes, hangs and leaks to $(FUZZ_DIR)/artifacts. The decoder's libjpeg is built instrumented
# once, from Debian's source package.
fuzz: test-deps
	JOBS=$(JOBS) tests/fuzz/build_fuzz_jpeg.sh $(FUZZ_DIR)/jpeg
	cmake -S . -B $(FUZZ_DIR) -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	  -DPRISM_FUZZ=ON -DPRISM_FUZZ_JPEG_PREFIX=$(abspath $(FUZZ_DIR))/jpeg -DPRISM_BUILD_TESTS=OFF $(CMAKE_FLAGS)
	cmake --build $(FUZZ_DIR) --target mask_decode_fuzz settings_file_fuzz -j $(JOBS)
	mkdir -p $(FUZZ_DIR)/corpus $(FUZZ_DIR)/settings-corpus $(FUZZ_DIR)/artifacts
	./$(FUZZ_DIR)/tests/fuzz/mask_decode_fuzz $(FUZZ_DIR)/corpus tests/fuzz/corpus \
	  -dict=tests/fuzz/jpeg.dict -max_total_time=$(FUZZ_SECONDS) -timeout=10 -rss_limit_mb=2048 \
	  -close_fd_mask=2 -print_final_stats=1 -artifact_prefix=$(FUZZ_DIR)/artifacts/
	./$(FUZZ_DIR)/tests/fuzz/settings_file_fuzz $(FUZZ_DIR)/settings-corpus tests/fuzz/settings_corpus \
	  -dict=tests/fuzz/settings.dict -max_total_time=$(FUZZ_SECONDS) -timeout=10 -rss_limit_mb=2048 \
	  -print_final_stats=1 -artifact_prefix=$(FUZZ_DIR)/artifacts/settings-

.PHONY: windows windows-deps

# The Windows program, cross-built with MinGW-w64 into $(WINDOWS_DIR)/prismhollow.exe, and the
# downloads beside it: the installer prismhollow-<version>-x64.msi (built with wixl), the zip and
# SHA256SUMS. Its libjpeg-turbo and libpng are built once from Debian's source packages into
# $(WINDOWS_DIR)/deps.
windows: windows-deps
	JOBS=$(JOBS) tools/build-windows-deps.sh $(abspath $(WINDOWS_DIR))/deps
	cmake -S . -B $(WINDOWS_DIR) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
	  -DCMAKE_FIND_ROOT_PATH=$(abspath $(WINDOWS_DIR))/deps -DCMAKE_BUILD_TYPE=Release -DPRISM_BUILD_TESTS=OFF
	cmake --build $(WINDOWS_DIR) -j $(JOBS)

windows-deps:
	@tools/install-deps.sh windows

clean:
	rm -rf $(BUILD_DIR) $(ASAN_DIR) $(FUZZ_DIR) $(WINDOWS_DIR)
