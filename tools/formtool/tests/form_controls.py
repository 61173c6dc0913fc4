#!/usr/bin/env python3
"""Reads a form page with html.parser and prints its form and controls in formtool dump's
control form: tab-separated tag, type, name, value, checked, size, maxlength, rows, cols,
multiple and options, each empty where the control has no such attribute."""
import sys
from html.parser import HTMLParser


class FormReader(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.lines = []
        self.select = None
        self.option = None
        self.textarea = None

    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        if tag == "form":
            self.lines.append(["form", a.get("action", ""), a.get("method", ""), a.get("enctype", "")])
        elif tag == "input":
            kind = a.get("type", "text")
            checked = ("1" if "checked" in a else "0") if kind in ("checkbox", "radio") else ""
            self.lines.append(["control", "input", kind, a.get("name", ""), a.get("value", ""), checked,
                               a.get("size", ""), a.get("maxlength", ""), "", "", "", ""])
        elif tag == "textarea":
            self.textarea = ["control", "textarea", "", a.get("name", ""), "", "", "", "",
                             a.get("rows", ""), a.get("cols", ""), "", ""]
        elif tag == "select":
            self.select = ["control", "select", "", a.get("name", ""), "", "", a.get("size", ""), "", "", "",
                           "1" if "multiple" in a else "0", []]
        elif tag == "option" and self.select is not None:
            self.option = [a.get("value", ""), "", "selected" in a]

    def handle_data(self, data):
        if self.textarea is not None:
            self.textarea[4] += data
        elif self.option is not None:
            self.option[1] += data

    def handle_endtag(self, tag):
        if tag == "textarea" and self.textarea is not None:
            self.lines.append(self.textarea)
            self.textarea = None
        elif tag == "option" and self.option is not None:
            value, label, selected = self.option
            self.select[11].append(value + "=" + label + ("*" if selected else ""))
            self.option = None
        elif tag == "select" and self.select is not None:
            self.select[11] = "|".join(self.select[11])
            self.lines.append(self.select)
            self.select = None


reader = FormReader()
with open(sys.argv[1], encoding="cp1252") as page:
    reader.feed(page.read())
reader.close()
out = "".join("\t".join(line) + "\n" for line in reader.lines)
sys.stdout.buffer.write(out.encode("cp1252"))
