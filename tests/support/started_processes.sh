# Sourced by the checks that drive the real game on Xvfb. They append each
# process they start to the array "started" and keep their logs in "$work";
# end_started_processes, called from their EXIT trap with the exit status,
# ends every process, children first and the last started first, shows the
# tail of each log when the check failed, and removes "$work".

# Ends a process and everything it started, children first, by their ids.
kill_tree() {
    local pid=$1 child
    for child in $(ps -o pid= --ppid "$pid" 2>/dev/null); do
        kill_tree "$child"
    done
    kill "$pid" 2>/dev/null
}

end_started_processes() {
    local status=$1 pid index log
    for ((index = ${#started[@]} - 1; index >= 0; index--)); do
        kill_tree "${started[index]}"
    done
    # Give them a moment, then make sure.
    for pid in "${started[@]}"; do
        for _ in 1 2 3 4 5 6 7 8 9 10; do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -KILL "$pid" 2>/dev/null
    done
    # 77 is ctest's "skipped".
    if [[ $status -ne 0 && $status -ne 77 ]]; then
        for log in "$work"/*.log; do
            [[ -s $log ]] || continue
            echo "---- $(basename "$log") ----" >&2
            tail -n 40 "$log" >&2
        done
    fi
    rm -rf "$work"
}
