"""The print baseline: the first 20,000 sales drawn as bare strings on ReportLab's default page.

Usage: python3 bench/print_baseline.py DATABASE PDF

Each of a row's eight values is drawn as str() gives it, a column every 70 points from x = 20 and a row every 15
points down from y = 812, 50 rows a page, on the canvas's defaults (A4, Helvetica 12, its default compression).
"""
import sqlite3
import sys

from reportlab.pdfgen import canvas

ROWS_PER_PAGE = 50


def main(database, pdf):
    rows = sqlite3.connect(database).execute("select * from sales limit 20000").fetchall()
    page = canvas.Canvas(pdf)
    for number, row in enumerate(rows):
        if number and number % ROWS_PER_PAGE == 0:
            page.showPage()
        y = 812 - 15 * (number % ROWS_PER_PAGE)
        for column, value in enumerate(row):
            page.drawString(20 + 70 * column, y, str(value))
    page.save()


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
