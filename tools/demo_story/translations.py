"""The translation files: Italian as the authoring tool writes a .csv (UTF-16 little-endian with a
byte-order mark, CR LF rows, a "NODE ID" header with the actor column the project's csvOptions ask
for), French as a .po (UTF-8, one "#: <GUID>" entry per node, one msgid/msgstr pair per text). The
other languages have no files and show the English texts.

    Localization/Italian/<title> - <GUID>.csv
    Localization/French/<title> - <GUID>.po
"""
from .project import PROJECT


def csv_cell(text):
    # Quoted when it holds a quote or a line break; a leading plus is escaped, as the authoring
    # tool does.
    if text.startswith("+"):
        text = "\\" + text
    if '"' in text or "\n" in text:
        return '"' + text.replace('"', '""') + '"'
    return text


def po_string(text):
    return text.replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\n")


def italian_csv(rows):
    """rows: (node GUID, [(english, italian) per text])."""
    width = max((len(texts) for _, texts in rows), default=1)
    header = "NODE ID\tACTOR\t" + "\t".join(f"TEXT {k + 1}" for k in range(width))
    lines = [header]
    for node, texts in rows:
        lines.append(f"{node}\t\t" + "\t".join(csv_cell(it) for _, it in texts))
    return b"\xff\xfe" + ("\r\n".join(lines) + "\r\n").encode("utf-16-le")


def french_po(rows, comments=None):
    """rows: (node GUID, [(english, french) per text]); comments: node GUID -> a "#." line."""
    lines = ['msgid ""', 'msgstr ""', '"Content-Type: text/plain; charset=UTF-8\\n"', '"Language: fr\\n"', ""]
    for node, texts in rows:
        lines.append(f"#: {node}")
        if comments and node in comments:
            lines.append(f"#. {comments[node]}")
        for english, french in texts:
            lines.append(f'msgid "{po_string(english)}"')
            if "\n" in french:  # long texts go over several lines, as gettext tools wrap them
                first, rest = french.split("\n", 1)
                lines.append('msgstr ""')
                lines.append(f'"{po_string(first)}\\n"')
                lines.append(f'"{po_string(rest)}"')
            else:
                lines.append(f'msgstr "{po_string(french)}"')
        lines.append("")
    return "\n".join(lines).encode("utf-8")


def add_files(build, title, dialogue_guid, rows_it, rows_fr, comments=None):
    if not rows_it:
        return
    build.files[PROJECT / "Localization" / "Italian" / f"{title} - {dialogue_guid}.csv"] = italian_csv(rows_it)
    build.files[PROJECT / "Localization" / "French" / f"{title} - {dialogue_guid}.po"] = french_po(rows_fr, comments)


def add_dialogue(build, talk):
    """The translation files of a built dialogue (dsl.Talk)."""
    texts_of = {talk.node_guid(n["name"]): n["texts"] for n in talk.nodes}
    rows_it, rows_fr = [], []
    for node, _actor, translated in talk.translated_nodes():
        english = texts_of[node]
        rows_it.append((node, [(english[k], it) for k, (it, _) in enumerate(translated)]))
        rows_fr.append((node, [(english[k], fr) for k, (_, fr) in enumerate(translated)]))
    add_files(build, talk.title, talk.guid, rows_it, rows_fr)
