#!/usr/bin/env bash
# Renders the show's video on a farm: the frames cut into N parts, each part
# captured by velmora-capture on one of many hosts (GNU parallel over ssh),
# the parts brought back, checked and joined into one MP4 without re-encoding.
#
#   scripts/render-farm.sh --hosts FILE [--parts N] [--size WxH] [--fps N]
#       [--from P] [--to P] [--stage DIR] [--work DIR] [--ssh-config FILE]
#       [--retries N] [--overwrite] OUTPUT.mp4
#
# FILE lists the hosts as GNU parallel's --sshloginfile does: one ssh login a
# line ([user@]host, or N/[user@]host to run N parts on it at once; lines
# starting with # are comments). Every host has its own built stage at --stage
# (from its login folder unless absolute; by default velmora/build, what
# cloning into ~/velmora and building gives) and works in a folder of its own
# under --work (by default velmora-farm): nothing is written on a host outside
# it, and it is removed once the parts are back. ssh runs in batch mode: a
# host that asks for a password fails, and its part runs on another host.
#
# A part counts as done only when its file is back and read whole here
# (velmora-capture --check); parts that failed everywhere are tried again in a
# new round. OUTPUT appears only when every part is in; an existing OUTPUT is
# only replaced with --overwrite. The local build (build/ beside this script,
# or the velmora-capture that VELMORA_CAPTURE names) checks and joins the parts.
set -euo pipefail

me=render-farm.sh
usage="usage: scripts/render-farm.sh --hosts FILE [--parts N] [--size WxH] [--fps N] [--from P] [--to P] [--stage DIR] [--work DIR] [--ssh-config FILE] [--retries N] [--overwrite] OUTPUT.mp4"
fail() { echo "$me: $*" >&2; exit 1; }
refuse() { echo "$me: $* ($usage)" >&2; exit 2; }

repo=$(cd "$(dirname "$0")/.." && pwd)
capture="${VELMORA_CAPTURE:-$repo/build/bin/velmora-capture}"

hosts_file="" parts="" stage="velmora/build" work="velmora-farm" ssh_config="" retries=3 overwrite=false output=""
capture_options=()
while [ $# -gt 0 ]; do
  case "$1" in
    --hosts | --parts | --size | --fps | --from | --to | --stage | --work | --ssh-config | --retries)
      [ $# -ge 2 ] || refuse "$1 needs a value"
      case "$1" in
        --hosts) hosts_file=$2 ;;
        --parts) parts=$2 ;;
        --stage) stage=$2 ;;
        --work) work=$2 ;;
        --ssh-config) ssh_config=$2 ;;
        --retries) retries=$2 ;;
        *) capture_options+=("$1" "$2") ;;
      esac
      shift 2
      ;;
    --overwrite | -y) overwrite=true; shift ;;
    -h | --help) echo "$usage"; exit 0 ;;
    --) shift; [ $# -eq 1 ] || refuse "one output file after --"; output=$1; shift ;;
    -*) refuse "unknown option $1" ;;
    *) [ -z "$output" ] || refuse "more than one output file given"; output=$1; shift ;;
  esac
done
[ -n "$output" ] || refuse "no output file given"
[ -n "$hosts_file" ] || refuse "--hosts FILE is needed: the hosts to render on"
[ -r "$hosts_file" ] && [ -f "$hosts_file" ] || fail "cannot read the host list $hosts_file"
host_count=$(grep -cvE '^[[:space:]]*(#|$)' "$hosts_file" || true)
[ "$host_count" -gt 0 ] || fail "the host list $hosts_file names no host"
# Every host line is a login as documented, checked before any host is asked
# (GNU parallel would take words after a space as an ssh command).
line_number=0
while IFS= read -r line || [ -n "$line" ]; do
  line_number=$((line_number + 1))
  [[ "$line" =~ ^[[:space:]]*(#|$) ]] && continue
  [[ "$line" =~ ^([1-9][0-9]{0,3}/)?([A-Za-z0-9._-]+@)?[A-Za-z0-9._-]+$ ]] ||
    refuse "line $line_number of the host list $hosts_file is not a login ([N/][user@]host): $(printf '%q' "$line")"
done <"$hosts_file"
hosts_file=$(realpath -- "$hosts_file")
[ -n "$parts" ] || parts=$host_count
[[ "$parts" =~ ^[1-9][0-9]{0,4}$ ]] || refuse "--parts $parts must be a whole number from 1"
[[ "$retries" =~ ^[1-9][0-9]{0,2}$ ]] || refuse "--retries $retries must be a whole number from 1"
# The capture's own rules for its options, here, before any host is asked:
# an option every host would refuse is said once, with the capture's line;
# and no more parts than the frames they share.
if [ -x "$capture" ]; then
  plan_status=0
  plan=$("$capture" ${capture_options[@]+"${capture_options[@]}"} --plan 2>&1) || plan_status=$?
  if [ "$plan_status" -ne 0 ]; then
    problem=$(printf '%s\n' "$plan" | head -n 1)
    problem=${problem#velmora-capture: }
    [ "$plan_status" -eq 2 ] && refuse "${problem% (usage:*}"
    fail "the local velmora-capture cannot plan the video: $problem"
  fi
  frames=$(printf '%s\n' "$plan" | sed -n 's/^\([0-9][0-9]*\) frames$/\1/p' | head -n 1)
  if [[ "$frames" =~ ^[0-9]+$ ]] && [ "$parts" -gt "$frames" ]; then
    refuse "--parts $parts is more than the $frames frames the video has"
  fi
fi
[ -n "$stage" ] || refuse "--stage needs a folder"
[ -n "$work" ] || refuse "--work needs a folder"
if [ -n "$ssh_config" ]; then
  [ -r "$ssh_config" ] || fail "cannot read the ssh configuration $ssh_config"
  ssh_config=$(realpath -- "$ssh_config")
fi
[ -x "$capture" ] || fail "no local build to check and join the parts ($capture): run ./scripts/build.sh first"
command -v parallel >/dev/null || fail "GNU parallel is not installed (scripts/install-deps.sh installs it)"

output_folder=$(dirname -- "$output")
[ -d "$output_folder" ] || fail "cannot write $output: the folder $output_folder does not exist"
[ -w "$output_folder" ] || fail "cannot write $output: the folder $output_folder is read-only"
if [ -e "$output" ] || [ -L "$output" ]; then
  $overwrite || fail "$output exists (--overwrite replaces it)"
  [ -f "$output" ] || fail "$output is not a regular file: it is never replaced"
fi

# The parts come back beside the output (one file system, nothing large in
# /tmp); the job's own files (the ssh wrapper, the logs) go to a private folder.
# The job's private folder first: where it cannot be made (a read-only
# TMPDIR) nothing has been made beside the output yet.
private=$(mktemp -d) || fail "cannot make a folder for the job's own files in ${TMPDIR:-/tmp}"
if ! parts_folder=$(mktemp -d -- "$output_folder/.$(basename -- "$output").parts.XXXXXX"); then
  rm -rf -- "$private"
  fail "cannot make the parts' folder beside $output"
fi
job="job-$(date +%Y%m%d-%H%M%S)-$$"
parallel_pid=""
terminal=false
[ -t 2 ] && terminal=true
say() {
  $terminal && printf '\r\033[K' >&2
  echo "$me: $*" >&2
}
cleanup() {
  local status=$?
  trap - EXIT INT TERM HUP
  if [ -n "$parallel_pid" ]; then
    kill -TERM "$parallel_pid" 2>/dev/null || true
    wait "$parallel_pid" 2>/dev/null || true
  fi
  $terminal && printf '\r\033[K' >&2
  # Whatever a stopped part left in the job's folder on a host goes too.
  PARALLEL_REMOTE_TMPDIR=. timeout 60 parallel --nonall --ssh "$private/ssh" --sshloginfile "$hosts_file" -q \
    sh -c 'rm -rf -- "$1/$2"; rmdir -- "$1" 2>/dev/null; true' _ "$work" "$job" >/dev/null 2>&1 || true
  rm -rf -- "$parts_folder" "$private"
  exit "$status"
}
trap cleanup EXIT
trap 'say "stopped (SIGINT): no video written"; exit 130' INT
trap 'say "stopped (SIGTERM): no video written"; exit 143' TERM
trap 'say "stopped (SIGHUP): no video written"; exit 129' HUP

# ssh through a wrapper with a plain path, so that parallel, rsync and ssh all
# read it the same way, whatever characters the configuration's path has (a
# bash script: the path is quoted by bash's printf %q).
{
  echo '#!/usr/bin/env bash'
  printf 'exec ssh -o BatchMode=yes -o ConnectTimeout=20 -o ServerAliveInterval=15 -o ServerAliveCountMax=4'
  [ -n "$ssh_config" ] && printf ' -F %q' "$ssh_config"
  printf ' "$@"\n'
} >"$private/ssh"
chmod +x "$private/ssh"

# What runs on a host, in the job's folder. Every value comes in as an
# argument, which parallel quotes: none of them is ever read as a command.
# It names the host first and its exit status last, so each try is known.
remote_script='echo "on ${PARALLEL_SSHLOGIN:-this machine}"
stage=$1
shift
case $stage in /*) ;; *) stage=$HOME/$stage ;; esac
MESA_SHADER_CACHE_DISABLE=true "$stage/bin/velmora-capture" "$@" 2>&1
status=$?
echo "exit $status"
exit $status'

now_ms() { local t=${EPOCHREALTIME/./}; echo $((t / 1000)); }
clock() { local s=$(($1 / 1000)); printf '%d:%02d:%02d' $((s / 3600)) $((s / 60 % 60)) $((s % 60)); }
# A ratio with two decimals, from whole numbers.
ratio() { local hundredths=$(($1 * 100 / ($2 > 0 ? $2 : 1))); printf '%d.%02d' $((hundredths / 100)) $((hundredths % 100)); }

declare -A host_of start_of done_of total_of last_line_of said_of seconds_ok_of host_ok_of
declare -A host_parts host_ms host_frames host_failed
start_ms=$(now_ms)
last_draw=0

draw() {
  $terminal || return 0
  local now finished=0 frames=0 total=0 part
  now=$(now_ms)
  [ $((now - last_draw)) -ge 500 ] || [ "${1:-}" = now ] || return 0
  last_draw=$now
  for part in "${!total_of[@]}"; do
    total=$((total + total_of[$part]))
    frames=$((frames + done_of[$part]))
  done
  for part in "${!host_ok_of[@]}"; do finished=$((finished + 1)); done
  local elapsed=$((now - start_ms)) text
  text="parts done: $finished of $parts"
  if [ "$frames" -gt 0 ]; then
    # The whole job's frames are known once every part has said its count.
    if [ "${#total_of[@]}" -eq "$parts" ]; then
      text+=" · frames: $frames of $total"
    else
      text+=" · frames: $frames"
    fi
    text+=" · $(ratio $((frames * 1000)) "$elapsed") frames/s across the farm"
    [ "${#total_of[@]}" -eq "$parts" ] && text+=" · $(clock $(((total - frames) * elapsed / frames))) left"
  else
    text+=" · starting ($(clock "$elapsed"))"
  fi
  printf '\r\033[K%s' "$text" >&2
}

# One try of a part ended on its host without success: say where and why.
failed_try() {
  local part=$1 why=$2 host=${host_of[$1]}
  host_failed[$host]=$((${host_failed[$host]:-0} + 1))
  say "part $part failed on $host: $why"
  unset "host_of[$part]"
  done_of[$part]=0
}

# Reads the hosts' lines, each tagged with its part, as they arrive.
follow() {
  local line part text
  while IFS= read -r line; do
    if [[ "$line" != *$'\t'* ]]; then
      say "$line" # parallel's own
      continue
    fi
    part=${line%%$'\t'*}
    text=${line#*$'\t'}
    # ssh ends its complaints with a carriage return, after which parallel
    # tags the empty rest of the line.
    text=${text%%$'\r'*}
    case $text in
      "on "*)
        [ -n "${host_of[$part]:-}" ] && failed_try "$part" "the host stopped answering"
        # A try that said it ended well but that ssh saw fail is tried again.
        if [ -n "${host_ok_of[$part]:-}" ]; then
          host_of[$part]=${host_ok_of[$part]}
          unset "host_ok_of[$part]"
          failed_try "$part" "the connection failed at the end"
        fi
        host_of[$part]=${text#on }
        start_of[$part]=$(now_ms)
        done_of[$part]=0
        last_line_of[$part]=""
        ;;
      "frame "*" of "*)
        read -r _ done _ total _ <<<"$text"
        if [[ "$done" =~ ^[0-9]+$ && "$total" =~ ^[0-9]+$ ]]; then
          done_of[$part]=$done
          total_of[$part]=$total
        fi
        ;;
      "exit 0")
        host_ok_of[$part]=${host_of[$part]:-}
        seconds_ok_of[$part]=$(($(now_ms) - ${start_of[$part]:-$start_ms}))
        unset "host_of[$part]"
        ;;
      "exit "*)
        [ -n "${host_of[$part]:-}" ] && failed_try "$part" "${last_line_of[$part]:-velmora-capture ended with ${text#exit }}"
        ;;
      *)
        [ -n "$text" ] && last_line_of[$part]=$text
        # A host that cannot be reached never says "on": ssh's own complaint
        # says why (once, not for each of parallel's connections; rsync's
        # after a failed try add nothing).
        if [ -z "${host_of[$part]:-}" ] && [ -n "$text" ] && [[ "$text" != rsync* ]] &&
          [ "${said_of[$part]:-}" != "$text" ]; then
          said_of[$part]=$text
          say "part $part could not reach a host: $text"
        fi
        ;;
    esac
    draw
  done
}

# The parts still to render, tried in rounds: within a round parallel moves a
# failed part to another host (--retries); a part that is not back whole
# afterwards goes into the next round.
declare -A checked_frames
todo=()
for ((part = 1; part <= parts; part++)); do todo+=("$part"); done
rounds=3
for ((round = 1; round <= rounds && ${#todo[@]} > 0; round++)); do
  [ "$round" -gt 1 ] && say "round $round: parts ${todo[*]} again"
  exec 3< <(cd "$parts_folder" && PARALLEL_REMOTE_TMPDIR=. exec parallel -q --line-buffer --tagstring '{}' \
    --ssh "$private/ssh" --sshloginfile "$hosts_file" -j1 --workdir "$work/$job" \
    --return 'part-{}.mp4' --cleanup --retries "$retries" \
    sh -c "$remote_script" _ "$stage" --part "{}/$parts" "${capture_options[@]}" 'part-{}.mp4' \
    ::: "${todo[@]}" 2>&1)
  parallel_pid=$!
  follow <&3
  exec 3<&-
  status=0
  wait "$parallel_pid" || status=$?
  parallel_pid=""
  # 1 to 101: that many parts failed; 255: parallel itself could not go on.
  [ "$status" -le 101 ] || fail "GNU parallel stopped (exit $status): no video written"
  # A part whose host went quiet and was not tried again.
  for part in "${!host_of[@]}"; do failed_try "$part" "the host stopped answering"; done
  draw now

  missing=()
  for part in "${todo[@]}"; do
    file="$parts_folder/part-$part.mp4"
    if [ -n "${host_ok_of[$part]:-}" ] && [ -f "$file" ] && checked=$("$capture" --check "$file" 2>&1); then
      # "FILE: frames FIRST to LAST of TOTAL, ..."
      range=${checked##*: frames }
      read -r first _ last _ <<<"$range"
      checked_frames[$part]=$((last - first + 1))
    else
      if [ -n "${host_ok_of[$part]:-}" ]; then
        [ -f "$file" ] && why=${checked##*velmora-capture: } || why="its file did not come back"
        say "part $part from ${host_ok_of[$part]} is not whole: $why"
        host_failed[${host_ok_of[$part]}]=$((${host_failed[${host_ok_of[$part]}]:-0} + 1))
        unset "host_ok_of[$part]"
      fi
      rm -f -- "$file"
      missing+=("$part")
    fi
  done
  todo=("${missing[@]}")
done
$terminal && printf '\r\033[K' >&2
if [ ${#todo[@]} -gt 0 ]; then
  fail "parts ${todo[*]} of $parts could not be rendered after $rounds rounds: no video written"
fi

files=()
for ((part = 1; part <= parts; part++)); do files+=("$parts_folder/part-$part.mp4"); done
join_options=()
$overwrite && join_options+=(--overwrite)
# The join's own refusals (another capture's parts, a gap) name the parts by
# their place here; its summary names the output as the user wrote it.
"$capture" --join "${join_options[@]}" "$output" "${files[@]}" || fail "the parts could not be joined: no video written"

# What each host did: its parts' frames, the time it spent on them, its pace.
for part in "${!host_ok_of[@]}"; do
  host=${host_ok_of[$part]}
  host_parts[$host]=$((${host_parts[$host]:-0} + 1))
  host_ms[$host]=$((${host_ms[$host]:-0} + seconds_ok_of[$part]))
  host_frames[$host]=$((${host_frames[$host]:-0} + checked_frames[$part]))
done
all_hosts=$(printf '%s\n' "${!host_parts[@]}" "${!host_failed[@]}" | sort -u)
printf '%-24s %6s %8s %10s %9s %7s\n' host parts frames time frames/s failed
total_frames=0
while IFS= read -r host; do
  [ -n "$host" ] || continue
  frames=${host_frames[$host]:-0}
  ms=${host_ms[$host]:-0}
  total_frames=$((total_frames + frames))
  printf '%-24s %6d %8d %10s %9s %7d\n' "$host" "${host_parts[$host]:-0}" "$frames" "$(clock "$ms")" \
    "$(ratio $((frames * 1000)) "$ms")" "${host_failed[$host]:-0}"
done <<<"$all_hosts"
elapsed=$(($(now_ms) - start_ms))
printf '%-24s %6d %8d %10s %9s\n' "the farm" "$parts" "$total_frames" "$(clock "$elapsed")" \
  "$(ratio $((total_frames * 1000)) "$elapsed")"
