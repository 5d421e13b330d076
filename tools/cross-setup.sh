#!/usr/bin/env bash
# tools/cross-setup.sh JDK_DIR
# Installs what the 64-bit ARM cross build and its emulated test run need, and only what is
# missing (with everything present it changes nothing and needs no network):
#   - the arm64 architecture in dpkg, the cross compiler, qemu's user-mode emulator;
#   - the arm64 build of every -dev package in tools/packages.txt (multiarch, beside the
#     machine's own), so a package added there follows here by itself;
#   - qemu registered with binfmt_misc for aarch64 programs: the tests start the headless
#     runner and java themselves, and the build runs artgen, soundgen and the test discovery;
#   - an arm64 Java runtime and JDK for the JVM tests, unpacked from Debian's packages into
#     JDK_DIR: the machine's own JDK is left as it is.
# Other builds share this machine, so apt's plan is simulated first, and the install refused
# when it would remove any installed package.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
jdk_dir="${1:?usage: tools/cross-setup.sh JDK_DIR}"
arch=arm64
triple=aarch64-linux-gnu
jdk_packages=(openjdk-17-jre-headless openjdk-17-jdk-headless)

sudo_cmd=()
[[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }

# The target's libraries: each -dev package of the list but the clang runtime (only the fuzz
# build, never cross-built, uses it), plus the C and C++ runtimes the emulated programs load.
target_pkgs=(libc6 libstdc++6)
while read -r pkg; do
  [[ "$pkg" == *-dev && "$pkg" != libclang-rt-dev ]] && target_pkgs+=("$pkg")
done < <(grep -v '^\s*#' "$here/packages.txt")
# SDL's development package accepts either JACK's; left to choose, apt may take the other one
# for arm64 and remove the machine's own (they conflict). Name the one the machine has.
if installed libjack-jackd2-dev:amd64; then target_pkgs+=(libjack-jackd2-dev); else target_pkgs+=(libjack-dev); fi

wanted=(g++-$triple qemu-user qemu-user-binfmt)
for pkg in "${target_pkgs[@]}"; do wanted+=("$pkg:$arch"); done

if ! dpkg --print-foreign-architectures | grep -qx "$arch"; then
  echo "cross-setup: adding the $arch architecture to dpkg"
  "${sudo_cmd[@]}" dpkg --add-architecture "$arch"
fi
missing=()
for pkg in "${wanted[@]}"; do installed "$pkg" || missing+=("$pkg"); done
if ((${#missing[@]})); then
  echo "cross-setup: installing ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -qq
  plan="$(apt-get -s install --no-install-recommends "${missing[@]}")" || {
    echo "$plan" | tail -20
    echo "cross-setup: apt cannot install these packages (above); nothing was changed"; exit 1; }
  if grep -q '^Remv ' <<<"$plan"; then
    echo "cross-setup: refusing to install: apt would remove these packages of the machine:"
    grep '^Remv ' <<<"$plan" | sed 's/^/  /'
    exit 1
  fi
  # --no-remove: should the machine change between the plan and the install (another build
  # installing at the same time), apt stops rather than remove anything. The lock timeout
  # waits for such an install to end.
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends --no-remove \
    -o DPkg::Lock::Timeout=600 "${missing[@]}"
fi

# binfmt_misc: mounted, and an enabled aarch64 entry. qemu-user-binfmt registers it where a
# service manager runs at install; on a machine without one this does it by hand.
binfmt=/proc/sys/fs/binfmt_misc
if [[ ! -e "$binfmt/register" ]]; then
  "${sudo_cmd[@]}" mount -t binfmt_misc binfmt_misc "$binfmt"
fi
if [[ ! -e "$binfmt/qemu-aarch64" ]]; then
  conf=/usr/lib/binfmt.d/qemu-aarch64.conf
  [[ -f "$conf" ]] || { echo "cross-setup: $conf is missing (package qemu-user-binfmt)"; exit 1; }
  echo "cross-setup: registering qemu-aarch64 with binfmt_misc"
  grep -v '^\s*#' "$conf" | head -1 | "${sudo_cmd[@]}" tee "$binfmt/register" >/dev/null
fi
if ! grep -qx enabled "$binfmt/qemu-aarch64"; then
  echo 1 | "${sudo_cmd[@]}" tee "$binfmt/qemu-aarch64" >/dev/null
fi

# The arm64 JDK: the packages' files unpacked under JDK_DIR. Their absolute links (to the
# configuration under /etc) are pointed at the unpacked copies, so the tree stands alone.
candidate() { apt-cache policy "${jdk_packages[0]}:$arch" | awk '/Candidate:/ && $2 != "(none)" {print $2}'; }
version="$(candidate)"
if [[ -z "$version" ]]; then "${sudo_cmd[@]}" apt-get update -qq; version="$(candidate)"; fi
[[ -n "$version" ]] || { echo "cross-setup: apt knows no ${jdk_packages[0]}:$arch"; exit 1; }
stamp="$jdk_dir/.unpacked"
if [[ ! -f "$stamp" || "$(cat "$stamp")" != "$version" ]]; then
  echo "cross-setup: unpacking the $arch JDK $version into $jdk_dir"
  rm -rf "$jdk_dir"
  mkdir -p "$jdk_dir/debs"
  # (As root apt downloads through its own user, which cannot write here: download as root.)
  (cd "$jdk_dir/debs" && apt-get download -qq -o APT::Sandbox::User=root "${jdk_packages[@]/%/:$arch}")
  for deb in "$jdk_dir"/debs/*.deb; do dpkg-deb -x "$deb" "$jdk_dir"; done
  rm -rf "$jdk_dir/debs"
  while IFS= read -r link; do
    target="$(readlink "$link")"
    if [[ "$target" == /* && -e "$jdk_dir$target" ]]; then ln -sfn "$jdk_dir$target" "$link"; fi
  done < <(find "$jdk_dir" -type l)
  echo "$version" >"$stamp"
fi
java="$jdk_dir/usr/lib/jvm/java-17-openjdk-$arch/bin/java"
[[ -x "$java" ]] || { echo "cross-setup: no $java after unpacking"; exit 1; }
