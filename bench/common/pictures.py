"""Pictures the comparisons in bench/ are timed on (needs the system's Python with Pillow)."""


def make_photo(path, width, height, shift=0):
    """A photograph-like picture: gradients, a fractal and noise, none of which compress away;
    `shift` moves the fractal sideways, so that pictures made with different shifts differ."""
    from PIL import Image
    left = -2 + shift * 0.01
    fractal = Image.effect_mandelbrot((width, height), (left, -1.2, left + 3, 1.2), 60).convert("L")
    noise = Image.effect_noise((width, height), 40)
    red = Image.blend(Image.linear_gradient("L").resize((width, height)), noise, 0.3)
    blue = Image.blend(Image.radial_gradient("L").resize((width, height)), noise, 0.2)
    Image.merge("RGB", (red, fractal, blue)).save(path, quality=90)
