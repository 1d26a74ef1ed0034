# The two everyday commands: `make run` (a headless play session) and `make test` (every suite).
# Both install what is missing (Debian packages) and build first.
BUILD_DIR ?= build
SANITIZE_DIR ?= build-sanitize
TSAN_DIR ?= build-tsan
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
ARGS ?=
# Build machines have no internet, so the session skips the connection check; `make run OFFLINE=`
# runs it.
OFFLINE ?= --offline
FUZZ_SECONDS ?= 60
KILL_TRIALS ?= 250

# `make cloud`: the cloud save service on loopback, storing in SQLite under $(BUILD_DIR)/cloud-data
# (docs/cloud-service.md); the game uses it with --cloud-url http://127.0.0.1:$(CLOUD_PORT).
CLOUD_PORT ?= 8765
.PHONY: cloud
cloud: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target kestova-cloud
	$(BUILD_DIR)/kestova-cloud --host 127.0.0.1 --port $(CLOUD_PORT) --data-dir $(BUILD_DIR)/cloud-data $(ARGS)

# `make run-window`: the game in a window (540x960; ARGS adds options, e.g. ARGS="--window 720x1280").
.PHONY: run-window
run-window: build
	$(BUILD_DIR)/app/kestova $(OFFLINE) $(ARGS)

.PHONY: all deps configure build run test test-sanitize test-tsan fuzz bench bench-session check-layers check-words kill-matrix soak clean

all: build

deps:
	@./scripts/install-deps

configure: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

# Only the game's program: the suites and benchmarks are built by `make test` and `make bench`.
run: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target kestova
	$(BUILD_DIR)/app/kestova --headless $(OFFLINE) $(ARGS)

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

# AddressSanitizer + UndefinedBehaviorSanitizer build of every suite.
test-sanitize: deps
	cmake -S . -B $(SANITIZE_DIR) -DCMAKE_BUILD_TYPE=Debug -DKESTOVA_SANITIZE=ON -DKESTOVA_BENCH=OFF
	cmake --build $(SANITIZE_DIR) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		ctest --test-dir $(SANITIZE_DIR) --output-on-failure -j $(JOBS)

# ThreadSanitizer on the suites whose code runs threads: web requests, the network probe, the
# save writer, the cloud handler, the sound mixer's audio thread and the cloud service's stores.
TSAN_SUITES = kestova_platform_tests kestova_startup_tests kestova_persistence_tests kestova_audio_tests kestova_audio_device_tests kestova_cloud_tests
test-tsan: deps
	cmake -S . -B $(TSAN_DIR) -DCMAKE_BUILD_TYPE=Debug -DKESTOVA_BENCH=OFF \
		-DCMAKE_CXX_FLAGS="-fsanitize=thread -O1" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread"
	cmake --build $(TSAN_DIR) -j $(JOBS) --target $(TSAN_SUITES)
	for t in $(TSAN_SUITES); do TSAN_OPTIONS=halt_on_error=1 $(TSAN_DIR)/tests/$$t || exit 1; done

# Every fuzz target (fuzz/CMakeLists.txt) under libFuzzer (clang), FUZZ_SECONDS each on its seeds.
fuzz: deps
	bash fuzz/run $(FUZZ_SECONDS)

bench: build
	@for b in $(BUILD_DIR)/bench/*Bench; do echo "== $$b"; $$b --benchmark_repetitions=3 --benchmark_report_aggregates_only=true; done

# A 1,000-run autoplayer session on one core: wall time per run, game time / wall time, peak
# memory, checked against the goals (SESSION_RUNS and SESSION_CORE change them).
SESSION_RUNS ?= 1000
SESSION_CORE ?= 0
bench-session: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target kestova
	taskset -c $(SESSION_CORE) bash bench/session_bench.sh $(BUILD_DIR)/app/kestova $(SESSION_RUNS)

# Every include points down the library table of docs/architecture.md.
check-layers:
	python3 scripts/check-layers

# Words kept out of the sources, matched as whole words.
check-words:
	python3 scripts/check-words

# SIGKILL the game at random moments of long sessions with slowed fsyncs; every kill is checked
# against the save and the event log (tests/e2e/kill_matrix.py). CI runs KILL_TRIALS=250.
kill-matrix: build
	python3 tests/e2e/kill_matrix.py $(BUILD_DIR)/app/kestova --trials $(KILL_TRIALS) --jobs 2 --content-dir content

# The long runs by hand: 1,000 kills, then a 10,000-run session against a 1,000-run one (memory
# flat, every run ending, the balance identity holding). About half an hour.
soak: build
	python3 tests/e2e/kill_matrix.py $(BUILD_DIR)/app/kestova --trials 1000 --jobs 2 --content-dir content
	python3 tests/e2e/soak.py $(BUILD_DIR)/app/kestova --runs 10000 --short 1000 --content-dir content

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) $(TSAN_DIR) build-fuzz
