#!/bin/bash
# The offline catalogue on a server: the same answers as from the file, and what can go wrong.
# postgres_test.sh ADD-ON GENERATOR
set -u
# shellcheck source=tests/postgres_server.sh
. "$(dirname "$0")/postgres_server.sh"
addon=$1
folder=$(mktemp -d /tmp/quilp-postgres-XXXXXX)
server_pid=
trap '[ -z "$server_pid" ] || stop_server; rm -rf "$folder"' EXIT
failures=0
unset PGPASSWORD PGPASSFILE PGHOST PGUSER
export TMPDIR=$folder HOME=$folder

fail() {
  echo "$*" >&2
  failures=$((failures + 1))
}

# with ADDRESS COMMAND...
with() {
  printf '[catalogue]\npath="%s"\n' "$1" >"$folder/quilp.conf"
  shift
  QUILP_CONFIG=$folder/quilp.conf timeout 30 "$@" 2>"$folder/errors"
}

# refuses TEXT ADDRESS COMMAND...: no answer, that text in the message, and no password in it.
refuses() {
  local text=$1 status
  shift
  with "$@" >"$folder/out"
  status=$?
  [ $status -ne 0 ] && [ $status -lt 124 ] || fail "$text: status $status"
  grep -q "$text" "$folder/errors" || fail "$text: $(cat "$folder/errors")"
  ! grep -q 'wr0ng\|right' "$folder/errors" "$folder/out" || fail "a password: $(cat "$folder/errors")"
}

start_server "$folder"
import="postgresql://owner@/quilp?host=$socket"
lookup="postgresql://appliance:right%3Ap%40ss@/quilp?host=$socket"
command=("$QUILP_PROGRAM" catalogue)

# Addresses that lead nowhere.
refuses 'No such file' "postgresql://appliance:wr0ng@/quilp?host=$folder/nowhere" "${command[@]}" info
refuses 'refused' "postgresql://appliance:wr0ng@127.0.0.1:1/quilp" "${command[@]}" info
refuses 'authentication failed' "${lookup/right/wr0ng}" "${command[@]}" info
refuses 'percent-encoded' "postgresql://appliance:wr0ng@wr0ng@host/quilp" "${command[@]}" info
refuses 'percent-encoded' "postgresql://appliance:wr0ng/right@host/quilp" "${command[@]}" info
refuses 'does not exist' "${lookup/quilp?/none?}" "${command[@]}" info
refuses 'there is no catalogue on' "$lookup" "${command[@]}" search lamp
refuses 'there is no catalogue on' "$lookup" "$addon" searchmovie -t lamp -n 1 -o "$folder/answer"

mkdir "$folder/many" "$folder/few"
"$2" "$folder/many" --titles 12000
"$2" "$folder/few" --titles 200 --seed 2
refuses 'permission denied' "$lookup" "${command[@]}" import "$folder/few"
with "$folder/file.db" "${command[@]}" import "$folder/many" >/dev/null || fail "$(cat "$folder/errors")"
with "$import" "${command[@]}" import "$folder/many" >"$folder/out" || fail "$(cat "$folder/errors")"
grep -q "in $socket, database quilp" "$folder/out" || fail "import: $(cat "$folder/out")"

# The same documents, of every fortieth row's title and of what people make of its name.
printf '[catalogue]\npath="%s"\n' "$folder/file.db" >"$folder/file.conf"
printf '[catalogue]\npath="%s"\n' "$lookup" >"$folder/lookup.conf"
compared=0
rollbacks="SELECT xact_rollback FROM pg_stat_database WHERE datname = 'quilp'"
rolled_back=$(sql postgres "$rollbacks")
same() {
  local status=() where
  for where in file lookup; do
    rm -f "$folder/$where.xml"
    QUILP_CONFIG=$folder/$where.conf "$addon" "$@" -o "$folder/$where.xml" 2>"$folder/errors"
    status+=($?)
  done
  if [ "${status[0]}" != "${status[1]}" ]; then
    fail "$*: status ${status[*]}: $(cat "$folder/errors")"
  elif [ "${status[0]}" -eq 0 ]; then
    cmp "$folder/file.xml" "$folder/lookup.xml" || fail "other answers: $*"
    compared=$((compared + 1))
  fi
}
while IFS=$'\t' read -r id type title _ _ year _; do
  verb=movie
  [ "${type#tv}" = "$type" ] || verb=tvshow
  first=${title%% *}
  half=$((${#title} / 2))
  same search$verb -t "$title" -n 10 -l de
  same search$verb -t "${title#* } $first" -n 10
  same search$verb -t "${title:0:half}${title:half+1}" -n 10
  QUILP_YEAR=$year same search$verb -t "${title:0:half}" -n 10
  if [ $verb = tvshow ]; then
    same gettvshowinfo -i "$id" -l fr
    same gettvshowinfo -i "$id" -s 1 -e 2 -l en
  else
    same getmovieinfobyid -i "$id" -l fr
  fi
done < <(tail -n +2 "$folder/many/title.basics.tsv" | grep -v tvEpisode | awk 'NR % 40 == 0')
same searchmovie -t 'zzzzqqq' -n 5
[ "$compared" -gt 300 ] || fail "only $compared answers were compared"
echo "$compared answers are the same"
# A pool closes a connection whose transaction did not end.
[ "$(sql postgres "$rollbacks")" = "$rolled_back" ] || fail "lookups leave their transactions open"
for words in "search the" "info"; do
  # shellcheck disable=SC2086
  for where in file lookup; do
    QUILP_CONFIG=$folder/$where.conf "${command[@]}" $words | grep -v '^\(file\|server\|size\) ' \
      >"$folder/$where.txt"
  done
  cmp "$folder/file.txt" "$folder/lookup.txt" || fail "$words"
done

# Killed: the old data set stays, and nothing of the new one.
schemas() {
  sql quilp "SELECT count(*) FROM pg_namespace WHERE nspname LIKE 'quilp\_catalogue\_%'"
}
titles() {
  with "$lookup" "${command[@]}" info | sed -n 's/^titles  *//p'
}
before=$(titles)
sql quilp "CREATE FUNCTION slow() RETURNS event_trigger LANGUAGE plpgsql AS
  'BEGIN IF current_query() LIKE ''%PRIMARY KEY%'' THEN PERFORM pg_sleep(60); END IF; END'" \
  "CREATE EVENT TRIGGER slow ON ddl_command_end WHEN TAG IN ('ALTER TABLE') EXECUTE FUNCTION slow()"
printf '[catalogue]\npath="%s"\n' "$import" >"$folder/import.conf"
QUILP_CONFIG=$folder/import.conf "${command[@]}" import "$folder/few" >/dev/null 2>&1 &
importer=$!
waits() {  # for the answer of a query to become another
  for _ in {1..100}; do
    [ "$(sql quilp "$2")" = "$1" ] && return
    sleep 0.1
  done
  fail "not $1: $2"
}
waits 1 "SELECT count(*) FROM pg_stat_activity WHERE wait_event = 'PgSleep'"  # all rows are there
kill -9 $importer
wait $importer 2>/dev/null
[ "$(titles)" = "$before" ] || fail "another data set after kill -9"
waits 0 "SELECT count(*) FROM pg_stat_activity WHERE wait_event = 'PgSleep'"
[ "$(schemas)" = 1 ] || fail "kill -9 left something on the server"
sql quilp "DROP EVENT TRIGGER slow"
for n in 1 2; do  # the one before stays for lookups that are under way
  with "$import" "${command[@]}" import "$folder/few" >/dev/null || fail "$(cat "$folder/errors")"
  [ "$(schemas)" = 2 ] || fail "import $n: $(schemas) data sets"
done
[ "$(titles)" != "$before" ] || fail "the new data set is not in use"

# A server that is busy: no call waits for ever, and no two imports write at once.
current=$(sql quilp "SELECT max(number) FROM quilp_catalogue.data_set")
sql quilp "SELECT pg_advisory_lock(hashtext('quilp_catalogue'))" \
  "BEGIN; LOCK quilp_catalogue_$current.word; SELECT pg_sleep(20)" >/dev/null 2>&1 &
holder=$!
sleep 0.5
refuses 'another import' "$import" "${command[@]}" import "$folder/few"
refuses 'statement timeout' "$lookup" "${command[@]}" search lapm
kill $holder
wait $holder 2>/dev/null
kill -STOP "$server_pid"  # takes no more connections
start=$SECONDS
refuses 'timeout expired' "$lookup" "${command[@]}" info
[ $((SECONDS - start)) -lt 10 ] || fail "connecting took $((SECONDS - start)) seconds"
kill -CONT "$server_pid"
[ "$failures" -eq 0 ]
