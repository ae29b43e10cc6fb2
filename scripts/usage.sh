# Sourced first by the scripts that take arguments, so that a wrong command
# line is refused before anything is installed or built. The script sets
# USAGE, its usage lines, before it calls these.

# usage_error TEXT: what is wrong, then the usage, on stderr; exits 2.
usage_error() {
    echo "scripts/${0##*/}: $*" >&2
    echo "$USAGE" >&2
    exit 2
}

# exit_on_help ARGUMENTS...: --help among them prints the usage and exits 0.
exit_on_help() {
    local arg
    for arg in "$@"; do
        if [ "$arg" = --help ]; then
            echo "$USAGE"
            exit 0
        fi
    done
}

# takes_no_arguments ARGUMENTS...: --help prints the usage; any other
# argument is refused.
takes_no_arguments() {
    exit_on_help "$@"
    [ $# -eq 0 ] || usage_error "takes no arguments, not $1"
}
