# The tally in awk, a tool a user might pick instead (for timing only).
# Records are "amount *person"; the first other line ends them.
substr($2, 1, 1) != "*" { exit }
{
    person = substr($2, 2) + 0
    amount = $1 + 0
    if (people == 0) { people = 1; current = person }
    else if (person != current) { close_run(); people++; sum = 0; current = person }
    sum += amount
    grand += amount
    if (amount > top_single) { top_single = amount; top_single_person = person }
}
function close_run() {
    if (sum > top_total) { top_total = sum; top_total_person = current }
    if (sum == 0) { print "*" current; zero++ }
}
END {
    if (people > 0) close_run()
    printf "%d\n%d\n%d %d\n%d %d\n%d\n", people, people - zero, top_total_person, top_total, top_single_person, top_single, grand
}
