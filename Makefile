# Thin wrappers around CMake. Every target first makes sure the system packages are there.
BUILD_DIR ?= build
CMAKE_FLAGS ?=
# The generator for a build folder, chosen when the folder is first configured: Ninja if it is there by then
# (scripts/install-deps brings it), and after that whatever the folder has, since CMake refuses another one.
# Make expands it only when a recipe runs, after the dependencies are installed.
generator = $(shell [ -f $(1)/CMakeCache.txt ] || { command -v ninja >/dev/null 2>&1 && echo -GNinja; })
JOBS ?= $(shell nproc 2>/dev/null || sysctl -n hw.ncpu 2>/dev/null || echo 2)

FUZZ_SECONDS ?= 60

# One date for every time stamp a build writes (Qt's resource compiler, CPack's archives), so that two builds of
# one commit give the same package: the last commit's, or without git the release date (scripts/source-date-epoch).
ifndef SOURCE_DATE_EPOCH
SOURCE_DATE_EPOCH := $(shell scripts/source-date-epoch)
endif
export SOURCE_DATE_EPOCH

.PHONY: all deps configure build run test test-real-clients test-sanitize test-on fuzz bench package \
	check-package bundle check-macos check-compile check-workflow check-reproducible clean

all: build

# SKIP_DEPS=1 trusts that the dependencies were installed by other means (MacPorts, Qt's installer).
deps:
	@if [ -z "$(SKIP_DEPS)" ]; then scripts/install-deps; fi

configure: deps
	@cmake -S . -B $(BUILD_DIR) $(call generator,$(BUILD_DIR)) -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) --parallel $(JOBS)

# Every test, those that run real clients against the program included. After the suite, the tests this
# machine left out for want of a tool (scripts/report-left-out-tests): under CI (CI set) they fail the run.
# TEST_EXCLUDE, a CTest regular expression, names tests to leave out on purpose (see test-on).
TEST_EXCLUDE ?=
test: build
	@if [ -n "$(TEST_EXCLUDE)" ]; then echo "make test: leaving out the tests matching $(TEST_EXCLUDE)"; fi
	@status=0; ctest --test-dir $(BUILD_DIR) --output-on-failure --parallel $(JOBS) \
		$(if $(TEST_EXCLUDE),--exclude-regex '$(TEST_EXCLUDE)') || status=$$?; \
		scripts/report-left-out-tests $(BUILD_DIR) || status=1; exit $$status

# Only the tests that run real clients against the executable, each on a virtual X server and a session bus
# of its own (fcitx5 with Mozc typing into the window, and the like).
test-real-clients: build
	@ctest --test-dir $(BUILD_DIR) --output-on-failure --label-regex real-client

# The suite of `make test` again, built with AddressSanitizer and UndefinedBehaviorSanitizer, but for the
# real clients, which drive the program whole and gain nothing from the sanitizers' slowness.
test-sanitize: deps
	@cmake -S . -B build-sanitize $(call generator,build-sanitize) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DQUILLMINT_SANITIZE=ON -DQUILLMINT_BUILD_BENCH=OFF >/dev/null
	@cmake --build build-sanitize --parallel $(JOBS)
	@status=0; ctest --test-dir build-sanitize --output-on-failure --parallel $(JOBS) \
		--label-exclude real-client || status=$$?; \
		scripts/report-left-out-tests build-sanitize || status=1; exit $$status

# The README's `make test` on a fresh clone inside a minimal root of another Debian release, built from
# Debian's archive, kept in /var/cache/quillmint-roots and brought up to date before each run: SUITE=trixie
# (GCC 14, Qt 6.8), SUITE=sid (the newest GCC and Qt). Needs root. When the archive cannot be reached it
# says SKIPPED and passes, and under CI (CI set) fails. Every test runs there, the real clients included.
# The benchmarks are not built there: nothing runs them, and bench/ is timed on this machine only.
# THEN, a command, runs in the same root once the tests have passed (CI runs the macOS check there).
SUITE ?= trixie
THEN ?=
test-on:
	@scripts/in-debian-root $(SUITE) "make test CMAKE_FLAGS=-DQUILLMINT_BUILD_BENCH=OFF$(if $(THEN), && $(THEN))"

# What can be checked of the macOS build without a Mac: the project generates for Darwin, the bundle's
# Info.plist is complete, and the sources with macOS branches compile, those branches on, against the
# newest Qt headers (those of Debian unstable). Needs root for the unstable root.
check-macos: deps
	@if [ -z "$(SKIP_DEPS)" ]; then scripts/install-deps clang; fi
	@scripts/check-macos

# What the build never compiles on its own: every header of src/ alone, and the Windows-only sources with
# MinGW against this Qt's headers. MinGW comes from `scripts/install-deps compile-checks`, before CMake looks
# for it.
check-compile: deps
	@if [ -z "$(SKIP_DEPS)" ]; then scripts/install-deps compile-checks; fi
	@$(MAKE) --no-print-directory configure SKIP_DEPS=1
	@cmake --build $(BUILD_DIR) --target check_compile --parallel $(JOBS)

# The GitHub Actions workflow, checked with actionlint and a schema validator from the npm registry.
check-workflow:
	@scripts/check-workflow

# Coverage-guided fuzzing for FUZZ_SECONDS each, starting from the stored corpora: the generator, then the
# accessible text interface of the window's two fields (offscreen). It needs a clang with libFuzzer: Debian's,
# or on macOS Homebrew's llvm where it is there, or the one FUZZ_CXX names (Apple's clang has none).
FUZZ_CXX ?= $(shell if [ "$$(uname -s)" = Darwin ]; then \
	p=$$(brew --prefix llvm 2>/dev/null) && [ -x "$$p/bin/clang++" ] && echo "$$p/bin/clang++"; \
	else echo clang++; fi)
fuzz: deps
	@if [ -z "$(SKIP_DEPS)" ]; then scripts/install-deps clang; fi
	@if [ -z "$(FUZZ_CXX)" ]; then \
		echo "make fuzz needs a clang with libFuzzer: brew install llvm (Apple's clang has none)."; exit 1; fi
	@CXX=$(FUZZ_CXX) cmake -S . -B build-fuzz $(call generator,build-fuzz) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DQUILLMINT_FUZZ=ON -DQUILLMINT_SANITIZE=ON -DQUILLMINT_BUILD_APP=ON -DQUILLMINT_BUILD_BENCH=OFF >/dev/null
	@cmake --build build-fuzz --parallel $(JOBS) --target generator_fuzz text_field_fuzz
	@mkdir -p build-fuzz/corpus build-fuzz/text_field_corpus
	@build-fuzz/fuzz/generator_fuzz -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 build-fuzz/corpus fuzz/corpus
	@# The window's allocations make libFuzzer check for leaks after nearly every input, stopping the process
	@# each time: checked once, at the end, instead.
	@QT_QPA_PLATFORM=offscreen LSAN_OPTIONS=suppressions=$(CURDIR)/fuzz/text_field_leaks.supp \
		build-fuzz/fuzz/text_field_fuzz -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 -detect_leaks=0 \
		build-fuzz/text_field_corpus fuzz/text_field_corpus

bench: build
	@for b in $(BUILD_DIR)/bench/*_bench; do echo "== $$b"; $$b --benchmark_repetitions=5 --benchmark_report_aggregates_only=true || exit 1; done
	@# The start-up comparison again on X11, a window system users run, in Xvfb at a desktop's size.
	@echo "== $(BUILD_DIR)/bench/window_bench, start-up on X11 (Xvfb)"
	@QT_QPA_PLATFORM=xcb QUILLMINT_STARTUP_ONLY=1 xvfb-run -a -s "-screen 0 1920x1080x24" $(BUILD_DIR)/bench/window_bench

# The Debian package, $(BUILD_DIR)/quillmint_<version>_<arch>.deb, made by CPack from the install rules.
package: build
	@rm -f $(BUILD_DIR)/quillmint_*.deb
	@# CPack gives the .deb's members the modes its files get under the umask.
	@umask 022 && cmake --build $(BUILD_DIR) --target package

# Extracts the package and checks its files, metadata, lintian's verdict and that the program starts.
check-package: package
	@if [ -z "$(SKIP_DEPS)" ]; then scripts/install-deps release-checks; fi
	@scripts/check-package $(BUILD_DIR)

# Builds the package twice, in two clean clones of the current commit, and checks that both are the same bytes;
# diffoscope shows where they differ.
check-reproducible: deps
	@if [ -z "$(SKIP_DEPS)" ]; then scripts/install-deps release-checks; fi
	@scripts/check-reproducible

# macOS: a self-contained, ad-hoc signed $(BUILD_DIR)/quillmint.app (macdeployqt). Reviewed, not run.
bundle: build
	@if [ "$$(uname -s)" != Darwin ]; then echo "make bundle needs macOS."; exit 1; fi
	@cmake --build $(BUILD_DIR) --target bundle

# On macOS the bundle's executable runs straight from the terminal, so that its diagnostics show there.
run: build
	@if [ -x $(BUILD_DIR)/quillmint ]; then $(BUILD_DIR)/quillmint; \
	elif [ -x $(BUILD_DIR)/quillmint.app/Contents/MacOS/quillmint ]; then $(BUILD_DIR)/quillmint.app/Contents/MacOS/quillmint; \
	else echo "The application is not built yet."; fi

clean:
	@rm -rf $(BUILD_DIR) build-sanitize build-fuzz build-macos
