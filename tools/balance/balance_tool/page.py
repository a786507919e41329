"""The self-contained HTML page: the targets met or missed at the top, then every plot."""

import base64
import html


def format_value(value):
    if value is None:
        return "—"
    if value == float("inf"):
        return "never"
    if isinstance(value, float):
        return f"{value:.3g}" if abs(value) < 1000 else f"{value:,.0f}"
    return str(value)


def band_text(band):
    parts = []
    if "atLeast" in band:
        parts.append(f"≥ {format_value(band['atLeast'])}")
    if "atMost" in band:
        parts.append(f"≤ {format_value(band['atMost'])}")
    return " and ".join(parts)


def target_rows(results):
    rows = []
    for result in results:
        state = "met" if result["met"] else "missed"
        note = result.get("why", "")
        rows.append(
            f"<tr class='{state}'><td>{state.upper()}</td><td>{html.escape(result.get('question', result['id']))}"
            f"<div class='reason'>{html.escape(result.get('reason', ''))}</div></td>"
            f"<td>{html.escape(result['runs'])}</td><td>{html.escape(band_text(result['band']))}</td>"
            f"<td>{html.escape(format_value(result['value']))} {html.escape(note)}</td></tr>")
    return "\n".join(rows)


STYLE = """
body { font-family: sans-serif; margin: 2em; color: #222; max-width: 960px; }
table { border-collapse: collapse; width: 100%; }
td, th { border-bottom: 1px solid #ddd; padding: 6px; text-align: left; vertical-align: top; font-size: 14px; }
tr.met td:first-child { background: #2e7d32; color: white; font-weight: bold; }
tr.missed td:first-child { background: #c62828; color: white; font-weight: bold; }
.reason { color: #555; font-size: 12px; }
figure { margin: 2em 0; } figure img { max-width: 100%; }
"""


def write(path, sweep, results, plots):
    met = sum(1 for result in results if result["met"])
    figures = "\n".join(f"<figure><img alt='{html.escape(title)}' "
                        f"src='data:image/png;base64,{base64.b64encode(image).decode()}'></figure>"
                        for title, _, image in plots)
    page = f"""<!doctype html>
<html><head><meta charset="utf-8"><title>Wakefire balance</title><style>{STYLE}</style></head>
<body>
<h1>Balance: {met} of {len(results)} targets met</h1>
<p>{html.escape(sweep)}</p>
<table><tr><th></th><th>target</th><th>runs</th><th>band</th><th>value</th></tr>
{target_rows(results)}
</table>
{figures}
</body></html>
"""
    with open(path, "w") as out:
        out.write(page)
