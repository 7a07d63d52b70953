# The two commands of the README: `make play` and `make test`.
# Both install the Debian packages the project needs when some are missing.

DEBIAN_PACKAGES := cmake ninja-build g++ clang pkg-config \
	libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libpng-dev zlib1g-dev \
	libtinyxml2-dev libcurl4-openssl-dev ca-certificates libsqlite3-dev libcli11-dev \
	libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev libssl-dev \
	libboost-dev libsodium-dev libpq-dev postgresql \
	fonts-dejavu-core lame openssl default-jdk-headless
# Only the benchmarks need these: the load tools and a web server to compare with.
BENCH_PACKAGES := wrk nginx

JOBS ?= $(shell nproc)
RELEASE := build/release
PLAY_ARGS ?=

.PHONY: play test screenshots deps bench-deps build bench fuzz clean

play: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)
	server/play-local.sh $(RELEASE) $(PLAY_ARGS)

test: deps
	cmake --preset test
	cmake --build --preset test -j $(JOBS)
	ctest --preset test
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS) --target fuzz_all
	fuzz/run-all build/fuzz 10

# The tour of every screen, pictured at 960 x 640 into docs/screens.
screenshots: deps
	cmake --preset test
	cmake --build --preset test -j $(JOBS)
	rm -rf docs/screens
	OSTREVALE_SCREENS=$(CURDIR)/docs/screens SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
		build/test/tests/test_server --gtest_filter='*Tour*.*w960x640'

bench: deps bench-deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)
	for b in $(RELEASE)/bench/bench_*; do $$b; done
	bench/server-wrk.sh $(RELEASE)

fuzz: deps
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS) --target fuzz_all
	fuzz/run-all build/fuzz 60

# Installs whichever of the Debian packages $(1) are missing.
define install-missing
	@missing=""; for p in $(1); do \
		dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
		echo "Installing Debian packages:$$missing"; \
		apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $$missing; \
	fi
endef

deps:
	$(call install-missing,$(DEBIAN_PACKAGES))

bench-deps:
	$(call install-missing,$(BENCH_PACKAGES))

clean:
	rm -rf build
