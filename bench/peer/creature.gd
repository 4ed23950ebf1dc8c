# A walking creature (or the jeep): follows its latest path from Navigation.get_simple_path at a
# steady speed, its feet on the ground, turned towards where it goes. Moved by setting its
# transform, as our agents move their objects: nothing in the hunt pushes it about.
extends KinematicBody

var hunt  # stress.gd: the navigation and the ground
var speed := 2.5
var chaser := false
var route := []
var next := 0
var arrival := 2.0
var path := PoolVector3Array()
var corner := 0
var position := Vector3()


func setup(owner_hunt, start: Vector3, walk_speed: float, chases: bool):
	hunt = owner_hunt
	speed = walk_speed
	chaser = chases
	# Placed on the nearest point of the mesh, as our agents attach themselves.
	position = hunt.nav.get_closest_point(start)
	position.y = hunt.ground(position.x, position.z)
	global_transform = Transform(Basis(), position)


func feet() -> Vector3:
	return position


func head_for(target: Vector3):
	path = hunt.nav.get_simple_path(position, target, true)
	corner = 1


func _physics_process(delta: float):
	var step := speed * delta
	var heading := Vector3()
	while step > 0 and corner < path.size():
		var to: Vector3 = path[corner] - position
		to.y = 0
		var d := to.length()
		if d <= step:
			position = Vector3(path[corner].x, position.y, path[corner].z)
			step -= d
			corner += 1
			heading = to
		else:
			heading = to
			position += to * (step / d)
			step = 0
	if heading == Vector3():
		return
	position.y = hunt.ground(position.x, position.z)
	global_transform = Transform(Basis(Vector3.UP, atan2(heading.x, heading.z)), position)
