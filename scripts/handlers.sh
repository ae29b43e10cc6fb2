# Sourced by scripts/seed-coverage and scripts/fuzz: which functions of the
# plug-ins are message handlers. A handler is a function On... handed a
# message body (file-local ones carry their file's name), or a message event
# (a server-message row of an event map, or named ...Msg, ...Message or
# ...Reply), or a routing table's lambda handed the component and the body.

# keep_message_handlers: reads "<count> TAB <demangled name>" lines, prints
# those of handlers.
keep_message_handlers() {
    local rows handler route
    rows="$(grep -rhoE 'EVENT_ROW\((2700|kEvtCatServerMsg), *[0-9]+, *[A-Za-z0-9_]+\)' "$ROOT/GameLogic" \
        | sed -E 's/.*, *([A-Za-z0-9_]+)\)$/\1/' | sort -u | paste -sd'|')"
    handler='^([A-Za-z0-9_.]+:)?([A-Za-z0-9_]+::)*(On[A-Za-z0-9_]*\(BodyReader const&[^()]*|('"$rows"'|On[A-Za-z0-9_]*(Msg|Message|Reply))\(stEvent const\*)\)( const)?$'
    route='::\$_[0-9]+::operator\(\)\(C[A-Za-z0-9_]+&, (BodyReader const&|stEvent const\*)\) const$'
    awk -F'\t' -v handler="$handler" -v route="$route" '$2 ~ handler || $2 ~ route'
}
